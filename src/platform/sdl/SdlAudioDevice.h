// The desktop's sound device: an SDL audio device that pulls the mix from SDL's audio
// thread, in buffers of about 20 ms.
#pragma once

#include <cstdint>

#include "audio/AudioDevice.h"

class SdlAudioDevice : public AudioDevice {
  public:
    ~SdlAudioDevice() override { close(); }
    bool open(const OutputFormat& format, Pull pull, void* user) override;
    void close() override;

  private:
    static void callback(void* self, uint8_t* stream, int length);

    uint32_t device_ = 0;  // SDL's device id; 0: closed.
    Pull pull_ = nullptr;
    void* user_ = nullptr;
};
