// The desktop platform: the SDL window and sound device on the system clock, started
// once SDL's video has found a display (VideoSession), with the system's watching
// and program runs (POSIX or Windows).
#pragma once

#ifdef _WIN32
#include "platform/windows/WindowsPlatform.h"
#else
#include "platform/posix/PosixPlatform.h"
#endif
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlWindow.h"

class SdlPlatform : public NativePlatform {
  public:
    explicit SdlPlatform(SdlWindowOptions options) : window_(std::move(options)) {}
    Window& window() override { return window_; }
    AudioDevice* audioDevice() override { return &audio_; }

  private:
    SdlWindow window_;
    SdlAudioDevice audio_;
};
