// The stop state of a run: lock-free atomics, written by signal handlers, the watchdog
// thread and the main thread, read by the script hook.
#include "common/StopRequest.h"

#include <time.h>

namespace stopstate {
// Keeps two separate records: a pending request, which requestStop files and takePendingStop
// consumes, and a script stop, which stopScript sets and resetStopState clears. In both, the first
// reason holds until the record is cleared. The attention flag tells the hook of a script stop or
// a pump request; a pending request alone does not raise it. Call nesting is counted on the main
// thread, with an atomic flag and start time for other threads to read.
std::atomic<bool> attention{false};
}

namespace {
std::atomic<int> pending{0};
std::atomic<int64_t> pendingSince{0};
std::atomic<int> stopReason{0};
std::atomic<bool> callActive{false};
int callDepth = 0;  // Main thread only.
std::atomic<int64_t> callStart{0};
std::atomic<int64_t> stopTime{0};
std::atomic<int64_t> stopElapsed{0};
std::atomic<int> signalStops{0};
std::atomic<bool> busyPump{false};
std::atomic<int64_t> runLimit{0};
std::atomic<int64_t> exitLimit{0};
std::atomic<bool> ending{false};
std::atomic<int> exitCode{1};
std::atomic<bool> pumpInstalled{false};
BusyPump pumpFunction = nullptr;  // Main thread only.
void* pumpContext = nullptr;

static_assert(std::atomic<int64_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");
}  // namespace

int64_t steadyNowNs() noexcept {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Widened before multiplying, so the product is 64-bit; 2 s and 5 ns give 2000000005.
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void stopScript(StopReason reason, int64_t elapsedNs) noexcept {
    int none = 0;
    if (stopReason.compare_exchange_strong(none, static_cast<int>(reason))) {
        stopTime.store(steadyNowNs());
        stopElapsed.store(elapsedNs);
    }
    // Raised after the reason is stored: takeBusyPump clears this flag and then rereads the
    // reason, so neither order of the two loses the stop.
    stopstate::attention.store(true);
}

// A second Ctrl+C before the loop takes the first leaves the reason and time as they were but
// brings the signal count to 2.
void requestStop(StopReason reason) noexcept {
    if (reason == StopReason::Interrupt || reason == StopReason::Terminate) ++signalStops;
    int none = 0;
    // Stored before the reason, so that pendingStop, which loads the reason first, does not pair a
    // new reason with an old time.
    if (pending.load() == 0) pendingSince.store(steadyNowNs());
    pending.compare_exchange_strong(none, static_cast<int>(reason));
}

StopReason takePendingStop() noexcept {
    return static_cast<StopReason>(pending.exchange(0));
}

StopReason pendingStop(int64_t& sinceNs) noexcept {
    const StopReason reason = static_cast<StopReason>(pending.load());
    sinceNs = pendingSince.load();
    return reason;
}

void beginScriptCall() noexcept {
    // A call made from inside another (a callback run by a finaliser) is part of it.
    if (callDepth++ == 0) {
        // The start goes in before the flag, since scriptCallActive reads the flag first.
        callStart.store(steadyNowNs());
        callActive.store(true);
    }
}

void endScriptCall() noexcept {
    // Begin, begin, end, end takes the depth through 1, 2, 1, 0, and only the last end clears the
    // flag; an unmatched end changes nothing.
    if (callDepth > 0 && --callDepth == 0) callActive.store(false);
}

bool scriptCallActive(int64_t& startNs) noexcept {
    if (!callActive.load()) return false;
    startNs = callStart.load();
    return true;
}

StopReason scriptStopReason() noexcept {
    return static_cast<StopReason>(stopReason.load());
}

int64_t scriptStopTimeNs() noexcept {
    return stopTime.load();
}

int64_t scriptStopElapsedNs() noexcept {
    return stopElapsed.load();
}

int signalStopCount() noexcept {
    return signalStops.load();
}

void requestBusyPump() noexcept {
    busyPump.store(true);
    stopstate::attention.store(true);
}

bool takeBusyPump() noexcept {
    if (!busyPump.exchange(false)) return false;
    // Cleared first and then set again if needed, so that a stop asked for meanwhile keeps
    // the hook's attention.
    stopstate::attention.store(false);
    if (stopReason.load() != 0 || busyPump.load()) stopstate::attention.store(true);
    return true;
}

void setBusyPump(BusyPump pump, void* context) noexcept {
    pumpFunction = pump;
    pumpContext = context;
    // The pointer itself belongs to the main thread, so other threads ask this atomic instead.
    pumpInstalled.store(pump != nullptr);
}

bool busyPumpInstalled() noexcept {
    return pumpInstalled.load();
}

void runBusyPump() {
    if (pumpFunction) pumpFunction(pumpContext);
}

void setScriptCallLimits(int64_t runNs, int64_t exitNs) noexcept {
    runLimit.store(runNs);
    exitLimit.store(exitNs);
}

int64_t scriptCallLimitNs() noexcept {
    return ending.load() ? exitLimit.load() : runLimit.load();
}

void noteRunEnding() noexcept {
    ending.store(true);
}

bool runEnding() noexcept {
    return ending.load();
}

void setForcedExitCode(int code) noexcept {
    exitCode.store(code);
}

int forcedExitCode() noexcept {
    return exitCode.load();
}

const char* signalName(StopReason reason) noexcept {
    switch (reason) {
        case StopReason::Interrupt:
            return "SIGINT (Ctrl+C)";
        case StopReason::Terminate:
            return "SIGTERM";
        default:
            return nullptr;
    }
}

// The call limits and the installed pump carry over into the next run. The old request and call
// start times may stay, as they count only beside a pending reason or an active call.
void resetStopState() noexcept {
    pending.store(0);
    stopReason.store(0);
    callActive.store(false);
    callDepth = 0;
    stopTime.store(0);
    stopElapsed.store(0);
    signalStops.store(0);
    busyPump.store(false);
    ending.store(false);
    exitCode.store(1);
    stopstate::attention.store(false);
}
