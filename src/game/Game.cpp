// The message loop: one step ends the last frame's wait, polls input, then raises and
// presents a frame whenever the window is active; the native loop sleeps until the next
// step is due, a browser steps from its animation frames.
#include "game/Game.h"

#include <cstdio>

#include "common/Clock.h"
#include "common/StopRequest.h"
#include "common/UserMessage.h"
#include "raster/PngWriter.h"

namespace {
void pumpWindow(void* window) {
    static_cast<Window*>(window)->pumpWhileBusy();
}
}  // namespace

int Game::run(Window& window, const WaitUntil& waitUntil) {
    const int startCode = start(window);
    if (startCode != 0) return startCode;
    Clock& clock = activeClock();
    for (StepResult next = step(); next; next = step()) {
        if (waitUntil)
            waitUntil(next.dueMs);
        else
            clock.sleepUntilMs(next.dueMs);
    }
    return finish();
}

int Game::start(Window& window) {
    window_ = &window;
    if (!window.create(title_, width_, height_))
        return fatal("cannot create the window", window.failureReason());
    display_ = Display::create(width_, height_);
    if (!display_) {
        window.destroy();
        return fatal("cannot create the screen", "out of memory");
    }
    running_ = true;
    frameNumber_ = 0;
    frameWaitOwed_ = false;
    endAfterWait_ = false;
    setBusyPump(pumpWindow, &window);
    if (!onStart()) shutdown();
    return 0;
}

StepResult Game::step() {
    if (!running_ || stopAsked()) return {};
    if (frameWaitOwed_) {
        frameWaitOwed_ = false;
        frameTimer_.frameBegins();
        onFrameWaited();
        if (endAfterWait_) shutdown();
        if (!running_) return {};
    }
    if (!readInput()) return {};
    if (!window_->isActive()) {
        window_->waitEvents();
        return {true, millisecondClock()};
    }
    ++frameNumber_;
    for (const InputEvent& event : eventScript_.eventsBefore(frameNumber_)) {
        if (!running_) break;
        dispatch(frameNumber_, event);
    }
    if (!running_ || stopAsked()) return {};
    onFrame();
    if (!running_ || stopAsked()) return {};
    if (frameLimit_ != 0 && frameNumber_ >= frameLimit_) endAfterWait_ = true;
    frameWaitOwed_ = true;
    return {true, frameTimer_.due()};
}

bool Game::readInput() {
    if (!running_ || !window_) return false;
    window_->pollEvents([this](const InputEvent& event) {
        // Window input arrives before the frame that comes next.
        if (running_) dispatch(frameNumber_ + 1, event);
    });
    return running_ && !stopAsked();
}

int Game::finish() {
    setBusyPump(nullptr, nullptr);
    window_ = nullptr;
    return takeRunStatus();
}

bool Game::stopAsked() {
    const StopReason pending = takePendingStop();
    const bool stopped = scriptStopReason() != StopReason::None;
    if (pending == StopReason::None && !stopped) return false;
    // A stopped script has said why; a signal between frames is told here.
    if (!stopped && signalName(pending)) tellUser("stopped by %s", signalName(pending));
    shutdown();
    return true;
}

void Game::shutdown() {
    if (!running_) return;
    running_ = false;
    // What ends the run now is this shutdown: a request that came before it is done with,
    // and onquit runs under the limit of a run that is ending.
    takePendingStop();
    noteRunEnding();
    if (!screenshotPath_.empty() && display_ &&
        !writePng(screenshotPath_, display_->backBuffer())) {
        tellFailure(ExitCode::BadRequest, "cannot write screenshot %s", screenshotPath_.c_str());
    }
    onEnd();
    setBusyPump(nullptr, nullptr);  // No more script runs while the window goes.
    display_.reset();
    if (window_) window_->destroy();
}

void Game::present() {
    if (window_ && display_) window_->present(display_->backBuffer());
}

void Game::dispatch(unsigned frame, const InputEvent& event) {
    if (inputObserver_) inputObserver_(frame, event);
    switch (event.kind) {
        case InputEvent::Kind::StylusDown:
            onStylusDown(event.x, event.y);
            break;
        case InputEvent::Kind::StylusMove:
            onStylusMove(event.x, event.y);
            break;
        case InputEvent::Kind::StylusUp:
            onStylusUp(event.x, event.y);
            break;
        case InputEvent::Kind::KeyDown:
            onKeyDown(event.key);
            break;
        case InputEvent::Kind::KeyUp:
            onKeyUp(event.key);
            break;
        case InputEvent::Kind::Close:
            shutdown();
            break;
    }
}

int Game::fatal(const char* what, const std::string& reason) {
    // Only a line: a dialog would wait for a click, and a run started from a script
    // or a test would hang on it wherever a display can be reached.
    if (reason.empty()) return tellFailure(ExitCode::NoScreen, "%s", what);
    return tellFailure(ExitCode::NoScreen, "%s: %s", what, reason.c_str());
}
