// The desktop's sound device: an SDL audio device that pulls the mix from SDL's audio
// thread, in buffers of about 20 ms.
#pragma once

#include <SDL.h>

#include "audio/AudioDevice.h"

class SdlAudioDevice : public AudioDevice {
  public:
    ~SdlAudioDevice() override { close(); }
    bool open(const OutputFormat& format, Pull pull, void* user) override;
    void close() override;

  private:
    static void callback(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID device_ = 0;
    Pull pull_ = nullptr;
    void* user_ = nullptr;
};
