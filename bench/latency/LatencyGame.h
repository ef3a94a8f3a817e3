// The press-to-pixel game both halves of the latency bench run: the screen turns from
// black to white and back on each key; its zem.ini written for a frame rate.
#pragma once

#include <string>

constexpr const char* kLatencyGame = R"(
    local white = false
    function onbuttondown(k) white = not white end
    function onmainloop()
        local v = white and 255 or 0
        fillrect(0, 0, 8, 8, v, v, v)
    end
)";

// Writes the game folder's zem.ini: an 8 x 8 screen at `fps`. False when it cannot.
bool writeLatencySettings(int fps);

// Press to pixel in a real SDL window (X11, under Xvfb without a display): keys sent to
// the window through the X server from another connection, the reaction stamped when the
// window's present returns. Prints its table; false when no window could be had.
bool windowPressToPixel(int presses);
