// The handlers only set atomics or hook the Lua state; SA_RESTART keeps the main thread's
// system calls going through them.
#include "platform/posix/SignalStops.h"

#include "common/StopRequest.h"
#include "script/StopHook.h"

namespace {
constexpr int kArmSignal = SIGURG;

void onSignal(int signal) {
    if (signal == kArmSignal)
        armStopHook();
    else
        requestStop(signal == SIGINT ? StopReason::Interrupt : StopReason::Terminate);
}

void installHandler(int signal, struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, &previous);
}
}  // namespace

SignalStops::SignalStops() : mainThread_(pthread_self()) {
    installHandler(SIGINT, previousInterrupt_);
    installHandler(SIGTERM, previousTerminate_);
    installHandler(kArmSignal, previousArm_);
}

SignalStops::~SignalStops() {
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
    sigaction(kArmSignal, &previousArm_, nullptr);
}

void SignalStops::armMainThread() {
    pthread_kill(mainThread_, kArmSignal);
}
