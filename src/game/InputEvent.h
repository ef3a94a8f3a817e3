// One input event as the windows deliver it to the game.
#pragma once

#include <cstdint>

struct InputEvent {
    enum class Kind { StylusDown, StylusMove, StylusUp, KeyDown, KeyUp, Close };
    Kind kind = Kind::Close;
    int x = 0;  // Stylus position in back-buffer pixels.
    int y = 0;
    int key = 0;  // Virtual-key code.
};
