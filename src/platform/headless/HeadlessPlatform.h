// The headless platform: the windowless twin, no sound device (the mix is consumed at the
// clock's pace), and a virtual clock of its own from 1000 ms on, which moves only while a
// frame waits, so that a run is quick and the same every time; with the system's watching
// and program runs (POSIX or Windows).
#pragma once

#ifdef _WIN32
#include "platform/windows/WindowsPlatform.h"
#else
#include "platform/posix/PosixPlatform.h"
#endif
#include "platform/headless/HeadlessWindow.h"

class HeadlessPlatform : public NativePlatform {
  public:
    Window& window() override { return window_; }
    Clock* ownClock() override { return &clock_; }

  private:
    HeadlessWindow window_;
    VirtualClock clock_{1000};
};
