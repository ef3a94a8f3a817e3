// The millisecond clock behind frame pacing and the script function `clock`.
// Windowed runs use the monotonic system clock; headless runs use a virtual clock
// whose sleeps only advance time, so they are fast and deterministic.
#pragma once

#include <cstdint>

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds from an arbitrary zero point, low 32 bits (it may wrap).
    virtual uint32_t nowMs() = 0;
    virtual void sleepMs(uint32_t ms) = 0;
};

class SystemClock : public Clock {
  public:
    uint32_t nowMs() override;
    void sleepMs(uint32_t ms) override;
};

class VirtualClock : public Clock {
  public:
    explicit VirtualClock(uint32_t start = 0) : now_(start) {}
    uint32_t nowMs() override { return now_; }
    void sleepMs(uint32_t ms) override { now_ += ms; }

  private:
    uint32_t now_;
};

// The clock in use; the system clock unless another was installed.
Clock& activeClock();
void setActiveClock(Clock* clock);  // nullptr restores the system clock

inline uint32_t millisecondClock() {
    return activeClock().nowMs();
}
