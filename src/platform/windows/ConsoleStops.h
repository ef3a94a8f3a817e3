// A native run's stop requests on Windows: Ctrl+C in the console becomes a stop request
// (Ctrl+Break, the console closed, logoff and shutdown ask the run to end as SIGTERM does),
// and the script hook is armed on the main thread by holding that thread still while the
// hook is set.
#pragma once

class ConsoleStops {
  public:
    // Installs the console handler; the calling thread is the one arming reaches.
    ConsoleStops();
    // Removes the handler and lets a console close that waits for the run go on.
    ~ConsoleStops();
    ConsoleStops(const ConsoleStops&) = delete;
    ConsoleStops& operator=(const ConsoleStops&) = delete;

    // Has the main thread look at the stop state at its next instruction.
    void armMainThread();

  private:
    void* mainThread_ = nullptr;
};

using RunStopSignals = ConsoleStops;
