// Whether --vsync can pace the frames by the display: only when the display's refresh is
// within 5 % of the game's frame rate, and only through the renderer. While it paces, the
// frame wait ends a little early, so that the next present still catches the refresh after
// the one the last present waited for, even on a display up to 5 % faster than the game.
#pragma once

#include <cstdint>
#include <string>

// Empty when the display may pace a game of `framesPerSecond` on a display refreshing at
// `refreshHz` (0: unknown); else why it cannot, as the line to tell.
std::string refreshPacingRefusal(int refreshHz, double framesPerSecond, bool presentsInSoftware);

// When the wait for a frame due at `dueMs` ends while the display paces frames
// `periodMs` apart: a tenth of a period early, at least 1 ms, which is always before a
// refresh 5 % faster than the period (0.952 of it) comes.
inline uint32_t pacedWaitEnd(uint32_t dueMs, uint32_t periodMs) {
    return dueMs - (periodMs >= 20 ? periodMs / 10 : 1);
}
