// A native run's stop requests on POSIX: SIGINT and SIGTERM become stop requests, and the
// script hook is armed on the main thread with SIGURG, which nothing else in the runtime
// uses.
#pragma once

#include <csignal>

#include <pthread.h>

class SignalStops {
  public:
    // Installs the handlers; the calling thread is the one arming reaches.
    SignalStops();
    // Puts the previous handlers back.
    ~SignalStops();
    SignalStops(const SignalStops&) = delete;
    SignalStops& operator=(const SignalStops&) = delete;

    // Has the main thread look at the stop state at its next instruction.
    void armMainThread();

  private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
    struct sigaction previousArm_ {};
    pthread_t mainThread_;
};

using RunStopSignals = SignalStops;
