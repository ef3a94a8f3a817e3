// The desktop platform: the SDL window and sound device on the system clock, started
// once SDL's video has found a display (VideoSession), with the POSIX watching and
// program runs.
#pragma once

#include "platform/posix/PosixPlatform.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlWindow.h"

class SdlPlatform : public PosixPlatform {
  public:
    explicit SdlPlatform(SdlWindowOptions options) : window_(std::move(options)) {}
    Window& window() override { return window_; }
    AudioDevice* audioDevice() override { return &audio_; }

  private:
    SdlWindow window_;
    SdlAudioDevice audio_;
};
