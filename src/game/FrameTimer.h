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
    // For such a host, whose callbacks come at the display's rate rather than when a
    // frame is due: a frame that starts late moves the next one earlier (by less than
    // a period), so that the game keeps its rate on average. Without it a 50 fps game
    // on a 60 Hz display would step every other callback, at 30 fps. Off by default.
    void setCatchUp(bool on) { catchUp_ = on; }
    uint16_t period() const { return period_; }

  private:
    FrameTimer() = default;
    uint16_t period_ = 16;
    uint32_t lastTick_ = 0;
    bool catchUp_ = false;
};
