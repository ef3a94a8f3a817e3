// The window seam of the game loop: the SDL window, the browser canvas or the headless
// twin.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/InputEvent.h"
#include "raster/Surface.h"

class Window {
  public:
    virtual ~Window() = default;

    // Creates the window; false when that fails. The picture is always shown upright, as
    // the player sees it, whatever the game's orientation setting.
    virtual bool create(const std::string& title, int width, int height) = 0;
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
    // The rate the game's frames are paced at, told once the game sets it (after create).
    virtual void frameRateSet(double /*framesPerSecond*/) {}
    // Why the last create failed, in the window system's words; empty when unknown.
    virtual std::string failureReason() const { return {}; }

    // Text the window draws over every picture it shows from now on, never into the back
    // buffer: why the game could not start. Empty: none.
    void setOverlayText(const std::string& text) { overlayText_ = text; }
    const std::string& overlayText() const { return overlayText_; }
    // A passing note the window draws at the foot of every picture from now on, never
    // into the back buffer either: the latest script error, in one or two lines. `tail`
    // follows the text and stays whole when the text is cut short (the repeat count).
    // `strength` goes from 0 (not shown) to 256 (solid), so that it can fade.
    void setNote(const std::string& text, const std::string& tail, int strength) {
        noteText_ = text;
        noteTail_ = tail;
        noteStrength_ = text.empty() ? 0 : strength;
    }
    const std::string& noteText() const { return noteText_; }
    const std::string& noteTail() const { return noteTail_; }
    int noteStrength() const { return noteStrength_; }

  protected:
    // The picture to show for `backBuffer`: the back buffer itself, or a copy of it with
    // the overlay text and the note drawn on (the back buffer when that copy cannot be
    // made).
    const Surface& pictureToShow(const Surface& backBuffer);
    // The last copy made with the overlay text; null before the first.
    const Surface* overlaidPicture() const { return overlaid_.get(); }

  private:
    std::string overlayText_;
    std::string noteText_;
    std::string noteTail_;
    int noteStrength_ = 0;
    std::unique_ptr<Surface> overlaid_;
};
