// The gamepad mapping table and the key bookkeeping behind it.
#include "platform/sdl/GamepadMap.h"

#include <SDL.h>

#include <iterator>

namespace {
struct PadRow {
    SDL_GameControllerButton button;
    int code;
};

// Directions as the arrow keys; A, B, X, Y as the four action keys; Start as the first
// action key too, Back as Escape.
constexpr PadRow kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 38},   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 40},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 37}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 39},
    {SDL_CONTROLLER_BUTTON_A, 13},         {SDL_CONTROLLER_BUTTON_B, 32},
    {SDL_CONTROLLER_BUTTON_X, 17},         {SDL_CONTROLLER_BUTTON_Y, 16},
    {SDL_CONTROLLER_BUTTON_START, 13},     {SDL_CONTROLLER_BUTTON_BACK, 27},
};

// Stick sources are numbered after every button, one per axis and sign.
int stickSource(int axis, bool negative) {
    return SDL_CONTROLLER_BUTTON_MAX + 2 * axis + (negative ? 1 : 0);
}
}  // namespace

int gamepadKeyFor(int controllerButton) {
    for (const PadRow& row : kPadButtons)
        if (row.button == controllerButton) return row.code;
    return 0;
}

void GamepadKeys::button(int pad, int controllerButton, bool down, const Deliver& deliver) {
    const int key = gamepadKeyFor(controllerButton);
    if (key != 0) press({pad, controllerButton}, key, down, deliver);
}

void GamepadKeys::axis(int pad, int controllerAxis, int value, const Deliver& deliver) {
    int negativeKey = 0;
    int positiveKey = 0;
    if (controllerAxis == SDL_CONTROLLER_AXIS_LEFTX) {
        negativeKey = 37;
        positiveKey = 39;
    } else if (controllerAxis == SDL_CONTROLLER_AXIS_LEFTY) {
        negativeKey = 38;  // Up is negative on a game controller's Y axis.
        positiveKey = 40;
    } else {
        return;
    }
    // Release the side the stick left before pressing the side it entered.
    press({pad, stickSource(controllerAxis, true)}, negativeKey, value < -kStickDeadZone, deliver);
    press({pad, stickSource(controllerAxis, false)}, positiveKey, value > kStickDeadZone, deliver);
}

void GamepadKeys::removed(int pad, const Deliver& deliver) {
    for (auto it = held_.lower_bound({pad, 0}); it != held_.end() && it->first.first == pad;) {
        const auto next = std::next(it);
        press(it->first, it->second, false, deliver);
        it = next;
    }
}

void GamepadKeys::press(Source source, int key, bool down, const Deliver& deliver) {
    const bool wasDown = held_.count(source) != 0;
    if (wasDown == down) return;  // No repeats, and no release without a press.
    InputEvent ev;
    ev.key = key;
    if (down) {
        held_[source] = key;
        if (holders_[key]++ != 0) return;
        ev.kind = InputEvent::Kind::KeyDown;
    } else {
        held_.erase(source);
        if (--holders_[key] != 0) return;
        holders_.erase(key);
        ev.kind = InputEvent::Kind::KeyUp;
    }
    deliver(ev);
}
