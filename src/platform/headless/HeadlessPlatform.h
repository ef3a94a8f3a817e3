// The headless platform: the windowless twin, no sound device (the mix is consumed at the
// clock's pace), and a virtual clock of its own from 1000 ms on, which moves only while a
// frame waits, so that a run is quick and the same every time; with the POSIX watching
// and program runs.
#pragma once

#include "platform/headless/HeadlessWindow.h"
#include "platform/posix/PosixPlatform.h"

class HeadlessPlatform : public PosixPlatform {
  public:
    Window& window() override { return window_; }
    Clock* ownClock() override { return &clock_; }

  private:
    HeadlessWindow window_;
    VirtualClock clock_{1000};
};
