// Frame pacing on the active clock.
#include "game/FrameTimer.h"

#include "common/Clock.h"

void FrameTimer::setRate(int fps) {
    uint16_t rate = static_cast<uint16_t>(fps);
    if (rate == 0) rate = 60;
    period_ = static_cast<uint16_t>(1000 / rate);
    lastTick_ = millisecondClock();
}

void FrameTimer::frameBegins() {
    const uint32_t now = millisecondClock();
    // Catching up counts from when the frame was due, unless it is a whole period late
    // (a stall, a hidden tab): then from now, without a burst of frames after it.
    const bool onTime = static_cast<uint32_t>(now - lastTick_) < 2u * period_;
    lastTick_ = catchUp_ && onTime ? lastTick_ + period_ : now;
}
