// Requests to end a run before its time (a signal, the window closed while a script was
// busy, a script call past its time limit, memory running out again and again) and the
// state of the script call in progress that such a request must stop. Everything here is
// plain atomics, safe from a signal handler and from any thread.
#pragma once

#include <atomic>
#include <cstdint>

enum class StopReason : int {
    None = 0,
    Interrupt,     // SIGINT (Ctrl+C).
    Terminate,     // SIGTERM.
    WindowClosed,  // The window was closed while a script was busy.
    Timeout,       // A script call ran past the time limit.
    Memory,        // The game's scripts ran out of memory again and again.
};

// Asks the run to end: the loop ends it at its next step, as a closed window does. A
// script call that does not return promptly meanwhile is stopped (the watchdog sees to it).
void requestStop(StopReason reason) noexcept;
// The request the loop has not acted on yet, cleared by taking it; None when there is none.
StopReason takePendingStop() noexcept;
// The same without taking it, with the time it was made (steady nanoseconds).
StopReason pendingStop(int64_t& sinceNs) noexcept;

// Brackets every call into the game's code (main chunk, callbacks, finalisers at exit), so
// that the watchdog can tell how long it runs.
void beginScriptCall() noexcept;
void endScriptCall() noexcept;
// Whether a call is in progress, and since when (steady nanoseconds) when it is.
bool scriptCallActive(int64_t& startNs) noexcept;

// Stops the running code for `reason`, as a request during a call does. `elapsedNs` is how
// long the call had run (for the timeout's message).
void stopScript(StopReason reason, int64_t elapsedNs = 0) noexcept;
// Why the game's code was stopped (None: it was not). Once stopped, a run stays stopped:
// no later call is given time, and the run ends.
StopReason scriptStopReason() noexcept;
// When the stop was asked for (steady nanoseconds), and how long the call had run then.
int64_t scriptStopTimeNs() noexcept;
int64_t scriptStopElapsedNs() noexcept;
// How many stops signals have asked for in this run: a second one ends the process at once.
int signalStopCount() noexcept;

// The script hook's cheap test: true when it must look closer (code to stop, or the
// window's events to read while a call is busy).
namespace stopstate {
extern std::atomic<bool> attention;
}
inline bool stopNeedsAttention() noexcept {
    return stopstate::attention.load(std::memory_order_relaxed);
}
// The watchdog asks for the window's events to be read from inside a busy call; the hook
// takes the request and runs the pump the window installed (on the main thread).
void requestBusyPump() noexcept;
bool takeBusyPump() noexcept;
using BusyPump = void (*)(void* context);
void setBusyPump(BusyPump pump, void* context) noexcept;  // Null: none.
bool busyPumpInstalled() noexcept;
void runBusyPump();

// The limit of one script call (0: none), and the limit once the run is ending (onquit,
// finalisers at exit), in nanoseconds; the watchdog applies them.
void setScriptCallLimits(int64_t runNs, int64_t exitNs) noexcept;
int64_t scriptCallLimitNs() noexcept;
// From now on the run is ending: the exit limit applies.
void noteRunEnding() noexcept;
bool runEnding() noexcept;

// The code a run ended at once (by the watchdog) exits with: 1 until the game has started.
void setForcedExitCode(int code) noexcept;
int forcedExitCode() noexcept;

// "SIGINT (Ctrl+C)" or "SIGTERM" for the two signal reasons, else null.
const char* signalName(StopReason reason) noexcept;

// The steady clock in nanoseconds (CLOCK_MONOTONIC), safe in a signal handler.
int64_t steadyNowNs() noexcept;

// Forgets every request and stop: a new run starts.
void resetStopState() noexcept;
