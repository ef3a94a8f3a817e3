// The window seam of the framework: a real SDL2 window or the headless twin.
#pragma once

#include <functional>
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
    // An inactive (minimised or hidden) window gets no frames.
    virtual bool isActive() = 0;
    virtual void present(const Surface& backBuffer) = 0;
    virtual void destroy() = 0;
    // Shows a fatal error to the user (stderr is always written by the caller).
    virtual void showFatalError(const std::string&, const std::string&) {}
    // Lays a notice for the person at the window over the picture (empty: removes it).
    // The game's back buffer is untouched.
    virtual void showNotice(const std::string&) {}
};
