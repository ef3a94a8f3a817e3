// The desktop platform: the SDL window and sound device on the system clock, started
// once SDL's video has found a display (VideoSession), with the system's watching
// and program runs (POSIX or Windows); the wait between frames is the window's wait for
// input.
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
    // The frame wait ends early for input, and a tenth of a frame early while the display
    // paces the frames (SdlWindow::frameWaitEnd).
    void waitUntil(uint32_t dueMs) override {
        activeClock().sleepUntilMs(window_.frameWaitEnd(dueMs));
    }
    bool waitForInput(uint32_t dueMs) override {
        const uint32_t end = window_.frameWaitEnd(dueMs);
        if (window_.waitForInput(end)) return true;
        activeClock().sleepUntilMs(end);
        return false;
    }

  private:
    SdlWindow window_;
    SdlAudioDevice audio_;
};
