// System clock on CLOCK_MONOTONIC and the process-wide active clock.
#include "common/Clock.h"

#include <errno.h>

namespace {
uint64_t monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}
}  // namespace

uint32_t SystemClock::nowMs() {
    return static_cast<uint32_t>(monotonicMs());
}

void SystemClock::sleepUntilMs(uint32_t dueMs) {
    const uint64_t now = monotonicMs();
    const int32_t ahead = static_cast<int32_t>(dueMs - static_cast<uint32_t>(now));
    if (ahead <= 0) return;
    // The deadline on the full clock: the millisecond in which nowMs() reads `dueMs`.
    const uint64_t due = now + static_cast<uint64_t>(ahead);
    const timespec deadline{static_cast<time_t>(due / 1000),
                            static_cast<long>(due % 1000) * 1000000L};
    // clock_nanosleep gives its error as the result; an interrupted sleep sleeps again
    // until the same deadline.
    while (sleep_(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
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
