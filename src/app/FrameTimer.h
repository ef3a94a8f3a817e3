// Frame pacing: a minimum period between the ends of two frame waits, polled in 1 ms
// sleeps on the active millisecond clock.
#pragma once

#include <cstdint>

class FrameTimer {
  public:
    static FrameTimer& instance();

    // period = 1000 / fps, fps taken as unsigned 16-bit. Rate 0 would divide by zero:
    // it is taken as the default 60 frames per second.
    void setRate(int fps);
    void waitFrame();
    // Whether waitFrame would return at once. A host that owns the loop (a browser's
    // frame callback) steps only then, so the wait never blocks it.
    bool frameDue() const;
    uint16_t period() const { return period_; }

  private:
    FrameTimer() = default;
    uint16_t period_ = 16;
    uint32_t lastTick_ = 0;
};
