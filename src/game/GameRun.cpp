// The run every platform shares: set-up, the loop with the platform's wait, exit status.
#include "game/GameRun.h"

#include "common/StopRequest.h"
#include "common/UserMessage.h"

GameRun::GameRun(Platform& platform, RunRequest request)
    : platform_(platform), request_(std::move(request)) {
    // A run in the same process before this one told its own failures.
    takeRunStatus();
    if (Clock* clock = platform_.ownClock()) setActiveClock(clock);
}

GameRun::~GameRun() {
    app_.reset();  // Closes the sound while the run's clock still reads.
    if (platform_.ownClock()) setActiveClock(nullptr);
}

int GameRun::prepare() {
    request_.options.platform = &platform_;
    app_ = std::make_unique<RuntimeApp>(request_.options);
    if (!app_->settingsError().empty())
        return tellFailure(ExitCode::NoScreen, "%s", app_->settingsError().c_str());
    app_->setEventScript(std::move(request_.events));
    app_->setFrameLimit(request_.frames);
    app_->setScreenshotPath(request_.screenshotPath);
    if (request_.inputObserver) app_->setInputObserver(std::move(request_.inputObserver));
    return 0;
}

int GameRun::finish(int loopStatus) {
    // A game stopped for running out of memory again and again could not go on either.
    const bool failed = app_->startFailed() || scriptStopReason() == StopReason::Memory;
    if (loopStatus == 0 && failed) return exitStatus(ExitCode::CannotStart);
    return loopStatus;
}

int runGame(Platform& platform, RunRequest request) {
    GameRun run(platform, std::move(request));
    if (const int status = run.prepare()) return status;
    RuntimeApp& app = run.app();
    // Input that comes during a wait is read at once, into the frame it would reach anyway.
    const int loopStatus = app.run(platform.window(), [&platform, &app](uint32_t dueMs) {
        while (platform.waitForInput(dueMs) && app.readInput()) {
        }
    });
    return run.finish(loopStatus);
}
