// What the native platforms have on Windows: programs run with CreateProcessW, and the
// wait between frames on a high-resolution waitable timer, so that a frame is not late by
// the system's 15.6 ms timer tick. Folders are not watched (the watched sources are
// looked at instead).
#pragma once

#include "game/Platform.h"
#include "platform/windows/WindowsProcesses.h"

class WindowsPlatform : public Platform {
  public:
    WindowsPlatform() = default;
    ~WindowsPlatform() override;
    WindowsPlatform(const WindowsPlatform&) = delete;
    WindowsPlatform& operator=(const WindowsPlatform&) = delete;

    void waitUntil(uint32_t dueMs) override;
    ProcessStart* processes() override { return &processes_; }

  private:
    WindowsProcesses processes_;
    void* timer_ = nullptr;     // Made at the first wait on the system clock.
    bool coarseTimer_ = false;  // The timer is a plain one, with the tick set to 1 ms.
};

// What the native platforms (the SDL window, the headless twin) build on here.
using NativePlatform = WindowsPlatform;
