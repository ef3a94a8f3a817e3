// The millisecond clock behind frame pacing and the script function `clock`.
// Windowed runs use the monotonic system clock; headless runs use a virtual clock
// whose waits only advance time, so they are fast and deterministic.
#pragma once

#include <time.h>

#include <cstdint>

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds from an arbitrary zero point, low 32 bits (it may wrap).
    virtual uint32_t nowMs() = 0;
    // Returns once nowMs() has reached `dueMs` (at once when it has already passed;
    // "passed" is read modulo 2^32, within half the range).
    virtual void sleepUntilMs(uint32_t dueMs) = 0;
};

// The monotonic system clock. Its wait is one absolute sleep until the deadline, repeated
// only when a signal interrupts it; the sleep call can be replaced, so that a test can
// count and check the calls.
class SystemClock : public Clock {
  public:
    using SleepCall = int (*)(clockid_t, int, const timespec*, timespec*);
    explicit SystemClock(SleepCall sleep = &clock_nanosleep) : sleep_(sleep) {}
    uint32_t nowMs() override;
    void sleepUntilMs(uint32_t dueMs) override;

  private:
    SleepCall sleep_;
};

class VirtualClock : public Clock {
  public:
    explicit VirtualClock(uint32_t start = 0) : now_(start) {}
    uint32_t nowMs() override { return now_; }
    void sleepUntilMs(uint32_t dueMs) override {
        if (static_cast<int32_t>(dueMs - now_) > 0) now_ = dueMs;
    }
    // Moves time on by `ms`, as work taking that long would.
    void sleepMs(uint32_t ms) { now_ += ms; }

  private:
    uint32_t now_;
};

// The clock in use; the system clock unless another was installed.
Clock& activeClock();
void setActiveClock(Clock* clock);  // nullptr restores the system clock

inline uint32_t millisecondClock() {
    return activeClock().nowMs();
}
