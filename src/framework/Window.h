// The window seam of the framework: a real SDL2 window or the headless twin.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/InputEvent.h"
#include "framework/Surface.h"

class Window {
  public:
    virtual ~Window() = default;

    // Creates the window; false when that fails.
    virtual bool create(const std::string& title, int width, int height, int orientation) = 0;
    // Hands every pending input event to `deliver` without waiting.
    virtual void pollEvents(const std::function<void(const InputEvent&)>& deliver) = 0;
    // Waits briefly for a message while the window is inactive.
    virtual void waitEvents() {}
    // Reads the window system's messages while a script call is busy, without handing
    // any input on: a close asked for meanwhile becomes a stop request.
    virtual void pumpWhileBusy() {}
    // An inactive (minimised or hidden) window gets no frames.
    virtual bool isActive() = 0;
    virtual void present(const Surface& backBuffer) = 0;
    virtual void destroy() = 0;
    // Shows a fatal error to the user (stderr is always written by the caller).
    virtual void showFatalError(const std::string&, const std::string&) {}

    // Text the window draws over every picture it shows from now on, never into the back
    // buffer: why the game could not start. Empty: none.
    void setOverlayText(const std::string& text) { overlayText_ = text; }
    const std::string& overlayText() const { return overlayText_; }

  protected:
    // The picture to show for `backBuffer`: the back buffer itself, or a copy of it with
    // the overlay text drawn on (the back buffer when that copy cannot be made).
    const Surface& pictureToShow(const Surface& backBuffer);
    // The last copy made with the overlay text; null before the first.
    const Surface* overlaidPicture() const { return overlaid_.get(); }

  private:
    std::string overlayText_;
    std::unique_ptr<Surface> overlaid_;
};
