// What keeps a native run stoppable for its whole length: the system's stop signals
// become stop requests (SIGINT and SIGTERM, or Ctrl+C in a Windows console), and a
// watchdog thread stops a script call that runs past its limit, asks for the window's
// events to be read while a call is busy, arms the script hook on the main thread whenever
// the stop state needs it, and ends the process at once when stopped code cannot be
// interrupted (a finaliser, a long library call) or a second signal comes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#ifdef _WIN32
#include "platform/windows/ConsoleStops.h"
#else
#include "platform/posix/SignalStops.h"
#endif

struct WatchdogLimits {
    int64_t callNs = 0;      // The longest a script call may run (0: no limit).
    int64_t exitCallNs = 0;  // The same once the run is ending (onquit, finalisers).
};

class RunWatchdog {
  public:
    // Resets the stop state, installs the signal handlers and starts the thread; the
    // calling thread is the main thread.
    explicit RunWatchdog(const WatchdogLimits& limits);
    // Stops the thread, puts the previous signal handlers back and forgets the stop state.
    ~RunWatchdog();
    RunWatchdog(const RunWatchdog&) = delete;
    RunWatchdog& operator=(const RunWatchdog&) = delete;

  private:
    void watch();
    void look(int64_t now);

    std::mutex lock_;
    std::condition_variable wake_;
    bool done_ = false;
    RunStopSignals signals_;
    std::thread thread_;
};
