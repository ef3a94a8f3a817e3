// The frame wait: one timer wait until the deadline. Windows 10 1803 and later give a
// high-resolution timer; before that, a plain one with the system tick set to 1 ms for
// the rest of the run.
#include "platform/windows/WindowsPlatform.h"

#include <windows.h>

#include <timeapi.h>

// Newer than this compiler's headers.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

WindowsPlatform::~WindowsPlatform() {
    if (timer_) CloseHandle(timer_);
    if (coarseTimer_) timeEndPeriod(1);
}

void WindowsPlatform::waitUntil(uint32_t dueMs) {
    // A platform's own clock (the headless one) waits its own way.
    if (ownClock()) return Platform::waitUntil(dueMs);
    if (!timer_) {
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                        TIMER_ALL_ACCESS);
        if (!timer_) {
            timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
            coarseTimer_ = timer_ && timeBeginPeriod(1) == TIMERR_NOERROR;
        }
        if (!timer_) return Platform::waitUntil(dueMs);
    }
    Clock& clock = activeClock();
    // Again only when the timer woke early.
    for (int32_t left; (left = static_cast<int32_t>(dueMs - clock.nowMs())) > 0;) {
        LARGE_INTEGER due;
        due.QuadPart = -static_cast<LONGLONG>(left) * 10000;  // Relative, in 100 ns.
        if (!SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE) ||
            WaitForSingleObject(timer_, INFINITE) != WAIT_OBJECT_0)
            return Platform::waitUntil(dueMs);
    }
}
