// The browser platform: the page's canvas as the window, the page's own audio pulling the
// mix (so no device here), and, for a test run, a virtual clock of its own as a headless
// run has. The page steps the loop from its animation frames instead of waiting.
#pragma once

#include "game/Platform.h"
#include "platform/web/WebWindow.h"

class WebPlatform : public Platform {
  public:
    explicit WebPlatform(bool testClock) : testClock_(testClock) {}
    WebWindow& webWindow() { return window_; }
    Window& window() override { return window_; }
    Clock* ownClock() override { return testClock_ ? &clock_ : nullptr; }
    // A test run's wait: its clock moves on to when the next step is due.
    void waitUntil(uint32_t dueMs) override { clock_.sleepUntilMs(dueMs); }

  private:
    WebWindow window_;
    VirtualClock clock_{1000};
    bool testClock_;
};
