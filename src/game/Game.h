// The game loop's base: owns the display over a window, raises the start, frame,
// input and end events, and steps until shutdown, each step saying when the next is due.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/EventScript.h"
#include "game/FrameTimer.h"
#include "game/Window.h"
#include "input/KeyList.h"
#include "raster/Display.h"

// What one step tells the platform: whether the game still runs, and when, on the active
// clock, the next step is due. The platform waits until then (a sleep, a later animation
// frame) and steps again.
struct StepResult {
    bool running = false;
    uint32_t dueMs = 0;
    explicit operator bool() const { return running; }
};

class Game {
  public:
    Game() = default;
    virtual ~Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void setTitle(const std::string& title) { title_ = title; }
    void setSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void setOrientation(int orientation) { orientation_ = orientation; }
    int width() const { return width_; }
    int height() const { return height_; }
    int orientation() const { return orientation_; }
    const std::string& title() const { return title_; }

    // Scripted input and a frame limit (0: none) for tests and headless runs.
    void setEventScript(EventScript script) { eventScript_ = std::move(script); }
    void setFrameLimit(unsigned frames) { frameLimit_ = frames; }
    // Sees every input event the game is given, with the frame it is delivered before
    // (the events-file numbering), so a run can be recorded and replayed.
    using InputObserver = std::function<void(unsigned frame, const InputEvent&)>;
    void setInputObserver(InputObserver observer) { inputObserver_ = std::move(observer); }
    // At shutdown the last presented back buffer is written here as PNG (empty: never).
    void setScreenshotPath(const std::string& path) { screenshotPath_ = path; }

    // Creates window and display, raises start, steps until shutdown, waiting until each
    // step is due (by default a sleep on the active clock), and returns the exit status the
    // failures told during the run give (common/ExitCodes.h): 0 after a normal shutdown, 2 when the
    // screenshot could not be written, 255 when the window or display cannot be created.
    using WaitUntil = std::function<void(uint32_t dueMs)>;
    int run(Window& window, const WaitUntil& waitUntil = {});
    // The same loop in pieces, for platforms that own the loop (a browser's frame
    // callback): start returns 0 or the failure code of run; step is one pass and says
    // whether the game still runs and when the next step is due; finish then returns the
    // exit code. A step ends the wait of the frame before it (the pacing, the sound
    // owed, a shutdown that frame asked for), reads input, raises a frame when the window
    // is active and presents it; the wait until the next frame is due comes after it.
    int start(Window& window);
    StepResult step();
    // During the wait after a step: hands the window's pending input to the game at once,
    // to the frame that comes next, as that step would. False once the game no longer runs.
    bool readInput();
    int finish();
    // Frame pacing for platforms whose waits end at their display's rate.
    void setCatchUp(bool on) { frameTimer_.setCatchUp(on); }
    bool running() const { return running_; }
    // Raises end, frees the display and destroys the window; the loop then ends.
    void shutdown();

    Display* display() { return display_.get(); }
    const KeyList& keyList() const { return keyList_; }
    unsigned frameNumber() const { return frameNumber_; }

  protected:
    // Shows the back buffer.
    void present();
    // The frames' rate; the first frame's period starts now.
    void setFrameRate(int fps) {
        frameTimer_.setRate(fps);
        if (window_) window_->frameRateSet(1000.0 / frameTimer_.period());
    }
    // The run ends once this frame's wait is over (as a closed window ends it then).
    void endAfterThisFrame() { endAfterWait_ = true; }
    // Text the window shows over every later picture (never drawn into the back buffer).
    void setWindowOverlay(const std::string& text) {
        if (window_) window_->setOverlayText(text);
    }
    // A passing note at the foot of every later picture (see Window::setNote).
    void setWindowNote(const std::string& text, const std::string& tail, int strength) {
        if (window_) window_->setNote(text, tail, strength);
    }

    // Events, in slot order.
    virtual bool onStart() { return true; }
    // The wait after a frame is over, before the next input is read.
    virtual void onFrameWaited() {}
    virtual void onEnd() {}
    virtual void onFrame() {}
    virtual void onKeyDown(int) {}
    virtual void onKeyUp(int) {}
    virtual void onStylusDown(int, int) {}
    virtual void onStylusMove(int, int) {}
    virtual void onStylusUp(int, int) {}

  private:
    void dispatch(unsigned frame, const InputEvent& event);
    // Ends the run when a stop was asked for (a signal, a stopped script); true then.
    bool stopAsked();
    // Tells the user why the run cannot go on, in one line; returns the exit status.
    int fatal(const char* what, const std::string& reason);

    std::string title_;
    int width_ = 240;
    int height_ = 320;
    int orientation_ = 0;
    KeyList keyList_;
    EventScript eventScript_;
    InputObserver inputObserver_;
    unsigned frameLimit_ = 0;
    unsigned frameNumber_ = 0;
    FrameTimer frameTimer_;
    bool frameWaitOwed_ = false;  // A frame ran; the next step begins by ending its wait.
    bool endAfterWait_ = false;
    std::string screenshotPath_;
    Window* window_ = nullptr;
    std::unique_ptr<Display> display_;
    bool running_ = false;
};
