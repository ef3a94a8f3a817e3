// Frame pacing on the active clock.
#include "app/FrameTimer.h"

#include "common/Clock.h"

FrameTimer& FrameTimer::instance() {
    static FrameTimer* timer = new FrameTimer();
    return *timer;
}

void FrameTimer::setRate(int fps) {
    uint16_t rate = static_cast<uint16_t>(fps);
    if (rate == 0) rate = 60;
    // Whole milliseconds, rounded down: 60 gives 16, and a rate above 1000 gives 0, so waitFrame
    // does not sleep.
    period_ = static_cast<uint16_t>(1000 / rate);
    lastTick_ = millisecondClock();
}

void FrameTimer::waitFrame() {
    Clock& clock = activeClock();
    while (static_cast<uint32_t>(clock.nowMs() - lastTick_) < period_) clock.sleepMs(1);
    // Counts from now, not from the deadline, so time lost in a late frame is not caught up.
    lastTick_ = clock.nowMs();
}

bool FrameTimer::frameDue() const {
    // The unsigned 32-bit difference stays right when the tick count wraps past zero.
    return static_cast<uint32_t>(activeClock().nowMs() - lastTick_) >= period_;
}
