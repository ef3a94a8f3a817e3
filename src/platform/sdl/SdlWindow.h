// The real window on SDL2: resizable, the back buffer letterboxed at the largest whole
// scale that fits (scaled down below 1×), fullscreen on request or with Alt+Enter, shown
// through SDL's renderer or the runtime's own scaler (WindowPresenter.h), paced by the
// display's refresh on request; the left mouse button as the stylus, keys and gamepads as
// virtual-key codes, waited for between frames; the screenshot key writes the shown frame.
// Window keys never reach the game.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "game/Window.h"
#include "platform/sdl/GamepadMap.h"
#include "platform/sdl/PresentChoice.h"
#include "platform/sdl/WindowPresenter.h"

struct SDL_Window;
struct _SDL_GameController;

// How the player asked for the window on the command line.
struct SdlWindowOptions {
    int scale = 0;  // Start at this whole scale; 0: the largest that fits the desktop.
    bool fullscreen = false;
    bool f12Screenshots = false;  // F12 takes screenshots too (PrintScreen always does).
    std::string screenshotFolder = "screenshots/";
    PresentPath present = PresentPath::kAuto;  // Auto: the own scaler where there is no GPU.
    bool vsync = false;  // Frames paced by the display when its refresh is near the game's rate.
};

class SdlWindow : public Window {
  public:
    explicit SdlWindow(SdlWindowOptions options = {});
    ~SdlWindow() override;
    bool create(const std::string& title, int width, int height) override;
    void pollEvents(const std::function<void(const InputEvent&)>& deliver) override;
    void waitEvents() override;
    void pumpWhileBusy() override;
    bool isActive() override;
    void present(const Surface& backBuffer) override;
    void destroy() override;
    std::string failureReason() const override { return failure_; }
    void frameRateSet(double framesPerSecond) override;

    bool isFullscreen() const;
    void setFullscreen(bool fullscreen);
    // Waits until `dueMs` on the active clock, or less while input comes: true when an
    // event is waiting to be read before then. False at once where the wait could not end
    // early without polling (a joystick attached, a video driver without a real wait).
    bool waitForInput(uint32_t dueMs);
    // When the wait after a frame due at `dueMs` ends: then, or a little before while the
    // display paces the frames (pacedWaitEnd).
    uint32_t frameWaitEnd(uint32_t dueMs) const;
    // Whether the picture is drawn by the runtime's own scaler (false: SDL's renderer).
    bool presentsInSoftware() const { return softwarePresent_; }

  private:
    // Notes SDL's reason for the failure, undoes what was made and answers false.
    bool fail();
    // Makes the presenter the options and the system call for.
    bool startPresenter(int width, int height);
    void handleKey(bool down, int sym, int modifiers,
                   const std::function<void(const InputEvent&)>& deliver);
    void takeScreenshot();
    static int watchEvent(void* window, union SDL_Event* event);
    void mapToPicture(InputEvent& ev, int x, int y) const;

    SdlWindowOptions options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowPresenter> presenter_;
    bool softwarePresent_ = false;
    bool earlyWake_ = false;          // The video driver waits for events without polling.
    uint32_t pacedPeriodMs_ = 0;      // The frame period while the display paces; 0: not paced.
    std::unique_ptr<Surface> shown_;  // A copy of the frame on screen, for screenshots.
    int width_ = 0;                   // The back buffer's size, which stylus positions stay inside.
    int height_ = 0;
    bool stylusDown_ = false;
    bool videoStarted_ = false;
    std::string failure_;
    bool padsStarted_ = false;
    // SDL posted a quit (the window's close button, the last window closed) that the game
    // has not been given yet: seen as it is posted, even when the queue is full.
    std::atomic<bool> quitPosted_{false};
    std::set<int> swallowed_;  // Keys held down for the window, whose release is dropped.
    std::map<int, _SDL_GameController*> pads_;  // Open controllers by instance id.
    GamepadKeys padKeys_;
};
