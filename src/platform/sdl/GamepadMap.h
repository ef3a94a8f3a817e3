// Gamepads as keys: the one table from game-controller buttons to virtual-key codes, and
// the left stick read as four direction keys through a dead zone. Several sources that
// give the same code (the d-pad and the stick, A and Start) press it once: the key goes
// down with the first and up with the last, like one keyboard key, never repeated.
#pragma once

#include <functional>
#include <map>

#include "game/InputEvent.h"

// A controller button (SDL_GameControllerButton) → virtual-key code, 0 when unmapped.
int gamepadKeyFor(int controllerButton);

// The stick's dead zone: axis values within ±kStickDeadZone give no direction.
inline constexpr int kStickDeadZone = 8000;

class GamepadKeys {
  public:
    using Deliver = std::function<void(const InputEvent&)>;

    // A button of controller `pad` went down or up.
    void button(int pad, int controllerButton, bool down, const Deliver& deliver);
    // An axis of controller `pad` moved (SDL_GameControllerAxis, -32768 … 32767).
    void axis(int pad, int controllerAxis, int value, const Deliver& deliver);
    // Controller `pad` is gone: whatever it held is released.
    void removed(int pad, const Deliver& deliver);

  private:
    // One source of a key: a pad and a button, or a pad and a stick direction.
    using Source = std::pair<int, int>;
    void press(Source source, int key, bool down, const Deliver& deliver);

    std::map<Source, int> held_;  // Each pressed source and the key it holds.
    std::map<int, int> holders_;  // Each held key and how many sources hold it.
};
