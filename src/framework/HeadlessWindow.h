// The headless window: no video at all, always active; input comes from an events file
// through the game's event script.
#pragma once

#include "framework/Window.h"

class HeadlessWindow : public Window {
  public:
    bool create(const std::string&, int, int, int) override { return true; }
    void pollEvents(const std::function<void(const InputEvent&)>&) override {}
    bool isActive() override { return true; }
    void present(const Surface&) override {}
    void destroy() override {}
};
