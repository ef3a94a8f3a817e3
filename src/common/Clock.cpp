// System clock on CLOCK_MONOTONIC and the process-wide active clock.
#include "common/Clock.h"

#include <time.h>

uint32_t SystemClock::nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The sum is formed in 64 bits and cut to 32 only at the end, so readings wrap to 0 about
    // every 49.7 days.
    const uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void SystemClock::sleepMs(uint32_t ms) {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // When a signal interrupts the sleep, nanosleep stores the unslept time in ts, so the loop
    // resumes with just the remainder.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

namespace {
SystemClock systemClock;
Clock* currentClock = &systemClock;
}  // namespace

Clock& activeClock() {
    return *currentClock;
}
void setActiveClock(Clock* clock) {
    currentClock = clock ? clock : &systemClock;
}
