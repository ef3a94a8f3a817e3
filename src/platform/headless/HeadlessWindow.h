// The headless window: no video at all, always active; input comes from an events file
// through the game's event script. A picture shown with overlay text or a note stays
// inspectable, so that a test can look at what a player would see.
#pragma once

#include "game/Window.h"

class HeadlessWindow : public Window {
  public:
    bool create(const std::string&, int, int) override { return true; }
    void pollEvents(const std::function<void(const InputEvent&)>&) override {}
    bool isActive() override { return true; }
    void present(const Surface& backBuffer) override {
        lastOverlaid_ = &pictureToShow(backBuffer) != &backBuffer;
    }
    void destroy() override {}

    // The last picture shown, when something was drawn over it (overlay text or a
    // note); null when it was the back buffer itself.
    const Surface* shownPicture() const { return lastOverlaid_ ? overlaidPicture() : nullptr; }

  private:
    bool lastOverlaid_ = false;
};
