// The --vsync decision and its lines.
#include "platform/sdl/RefreshPacing.h"

#include <cmath>
#include <cstdio>

// Tests the obstacles in a fixed order, processor drawing first, because the window passes a
// refresh of 0 then too and the display would be blamed.
std::string refreshPacingRefusal(int refreshHz, double framesPerSecond, bool presentsInSoftware) {
    if (presentsInSoftware)
        return "--vsync is ignored: the picture is drawn without the GPU, which cannot wait for "
               "the display (--present gpu can)";
    if (refreshHz <= 0) return "--vsync is ignored: the display does not tell its refresh rate";
    // At 60 frames the margin is 3 Hz, so 59 Hz passes and 75 Hz is refused.
    if (std::fabs(refreshHz - framesPerSecond) <= 0.05 * framesPerSecond) return {};
    char line[160];
    std::snprintf(line, sizeof line,
                  "--vsync is ignored: the display refreshes at %d Hz, not within 5 %% of the "
                  "game's %.1f frames a second",
                  refreshHz, framesPerSecond);
    return line;
}
