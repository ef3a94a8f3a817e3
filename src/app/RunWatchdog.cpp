// The signal handlers and the watchdog thread of a native run. The thread looks at the
// stop state every few tens of milliseconds; it never touches Lua or the window itself.
#include "app/RunWatchdog.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "common/StopRequest.h"

namespace {
constexpr auto kTick = std::chrono::milliseconds(20);
// A call busy this long has the window's events read from inside it, so that closing
// the window is seen.
constexpr int64_t kBusyNs = 100'000'000;
// How long a call may go on after a stop was asked for before it is stopped: a healthy
// game's call has returned by then, and its onquit runs.
constexpr int64_t kPromptNs = 100'000'000;
// How long stopped code gets to notice before the process ends without it.
constexpr int64_t kLongestGraceNs = 2'000'000'000;
// Code that was told to stop gets at least this long to reach its next check, so a busy
// machine that runs the main thread late does not turn a stop into an end at once.
constexpr int64_t kShortestGraceNs = 1'000'000'000;

// Ends the process with one line, without the main thread, which is stuck: what the game
// wrote is already with the system (saves replace their files whole, user files are
// written through at once).
[[noreturn]] void endAtOnce(const char* why) {
    char line[320];
    const int length = std::snprintf(line, sizeof line, "zem: stopped at once: %s\n", why);
    if (length > 0) {
        const size_t size = std::min(static_cast<size_t>(length), sizeof line - 1);
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, size);
    }
    _exit(scriptStopReason() == StopReason::Memory ? 1 : forcedExitCode());
}

// Why stopped code that did not stop ends the process.
void endStuck(StopReason reason) {
    char why[256];
    const char* where = runEnding() ? "at exit, " : "";
    constexpr const char* kCannot =
        "in code that cannot be interrupted (a finaliser, an error handler or a long library "
        "call)";
    switch (reason) {
        case StopReason::Timeout:
            std::snprintf(why, sizeof why, "the game's code ran for %g s without returning, %s%s",
                          static_cast<double>(scriptStopElapsedNs()) / 1e9, where, kCannot);
            break;
        case StopReason::Interrupt:
        case StopReason::Terminate:
            std::snprintf(why, sizeof why, "%s came while the game was %s%s", signalName(reason),
                          where, kCannot);
            break;
        case StopReason::WindowClosed:
            std::snprintf(why, sizeof why, "the window was closed while the game was %s%s", where,
                          kCannot);
            break;
        default:
            std::snprintf(why, sizeof why, "the game's scripts kept running out of memory, %s%s",
                          where, kCannot);
            break;
    }
    endAtOnce(why);
}
}  // namespace

RunWatchdog::RunWatchdog(const WatchdogLimits& limits) {
    resetStopState();
    setScriptCallLimits(limits.callNs, limits.exitCallNs);
    thread_ = std::thread(&RunWatchdog::watch, this);
}

RunWatchdog::~RunWatchdog() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        done_ = true;
    }
    wake_.notify_one();
    thread_.join();
    resetStopState();  // What stopped this run does not reach the next.
}

void RunWatchdog::watch() {
    std::unique_lock<std::mutex> hold(lock_);
    while (!wake_.wait_for(hold, kTick, [this] { return done_; })) look(steadyNowNs());
}

void RunWatchdog::look(int64_t now) {
    if (signalStopCount() >= 2) endAtOnce("a second signal came before the run could end");
    int64_t start = 0;
    if (!scriptCallActive(start)) return;
    const int64_t elapsed = now - start;
    const int64_t limit = scriptCallLimitNs();
    if (limit > 0 && elapsed > limit && scriptStopReason() == StopReason::None)
        stopScript(StopReason::Timeout, limit);
    int64_t askedAt = 0;
    const StopReason asked = pendingStop(askedAt);
    if (asked != StopReason::None && now - std::max(askedAt, start) > kPromptNs) stopScript(asked);
    if (elapsed > kBusyNs && busyPumpInstalled()) requestBusyPump();
    // The main thread runs unhooked until armed; arming again and again is harmless, and
    // covers an arm that the hook undid as it found nothing to do.
    if (stopNeedsAttention()) signals_.armMainThread();
    const StopReason stopped = scriptStopReason();
    if (stopped == StopReason::None) return;
    const int64_t grace =
        limit > 0 ? std::clamp(limit, kShortestGraceNs, kLongestGraceNs) : kLongestGraceNs;
    if (now - std::max(scriptStopTimeNs(), start) > grace) endStuck(stopped);
}
