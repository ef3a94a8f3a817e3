// Frame pacing: a whole-millisecond period from the start of one frame to the start of
// the next, on the active millisecond clock. The timer says when the next frame is due;
// the platform waits until then.
#pragma once

#include <cstdint>

class FrameTimer {
  public:
    // period = 1000 / fps, fps taken as unsigned 16-bit. Rate 0 would divide by zero:
    // it is taken as the default 60 frames per second. The first frame starts now.
    void setRate(int fps);
    // When the next frame is due on the active clock.
    uint32_t due() const { return static_cast<uint32_t>(lastTick_ + period_); }
    // The wait for the due frame is over: the next period counts from now (or, catching
    // up, from when this frame was due).
    void frameBegins();
    // For a platform whose waits end at its display's rate rather than when a frame is
    // due (a browser's animation frames): a frame that starts late moves the next one
    // earlier (by less than a period), so that the game keeps its rate on average.
    // Without it a 50 fps game on a 60 Hz display would step every other callback, at
    // 30 fps. Off by default.
    void setCatchUp(bool on) { catchUp_ = on; }
    uint16_t period() const { return period_; }

  private:
    uint16_t period_ = 16;
    uint32_t lastTick_ = 0;
    bool catchUp_ = false;
};
