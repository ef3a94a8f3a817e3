// The device's key codes of the logical keys the script functions read: up, down, left,
// right, then the four action keys. The game loop owns the list; the script host reads it.
#pragma once

#include <cstdint>

// The first action key has no script function.
struct KeyList {
    int16_t up = 38;
    int16_t down = 40;
    int16_t left = 37;
    int16_t right = 39;
    int16_t action[4] = {13, 32, 17, 16};
};
