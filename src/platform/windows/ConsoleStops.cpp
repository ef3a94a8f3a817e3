// The console handler runs on a thread of its own, so it only sets the stop request's
// atomics. Arming suspends the main thread around the hook's setting, which is then as
// atomic for it as a signal handler's on POSIX.
#include "platform/windows/ConsoleStops.h"

#include <windows.h>

#include "common/StopRequest.h"
#include "script/StopHook.h"

namespace {
// Set when the run is over: a console close waits for it (Windows ends the process
// when the handler returns, and gives it some 5 s).
HANDLE runOver() {
    static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

BOOL WINAPI onConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            requestStop(StopReason::Interrupt);
            return TRUE;
        case CTRL_BREAK_EVENT:
            requestStop(StopReason::Terminate);
            return TRUE;
        default:  // Closed, logoff, shutdown: the process ends when this returns.
            requestStop(StopReason::Terminate);
            if (runOver()) WaitForSingleObject(runOver(), 4000);
            return TRUE;
    }
}
}  // namespace

ConsoleStops::ConsoleStops() {
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread_,
                    THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, 0);
    if (runOver()) ResetEvent(runOver());
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

ConsoleStops::~ConsoleStops() {
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    if (runOver()) SetEvent(runOver());
    if (mainThread_) CloseHandle(mainThread_);
}

void ConsoleStops::armMainThread() {
    if (!mainThread_ || SuspendThread(mainThread_) == static_cast<DWORD>(-1)) return;
    // Suspension takes effect asynchronously; reading the thread's context waits for it.
    CONTEXT context{};
    context.ContextFlags = CONTEXT_CONTROL;
    GetThreadContext(mainThread_, &context);
    armStopHook();
    ResumeThread(mainThread_);
}
