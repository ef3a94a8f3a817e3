// The script screen's size and angle table.
#include "graphics/ScriptScreen.h"

#include "raster/Display.h"

ScriptScreen::ScriptScreen(Display* display)
    : display_(display),
      width_(display ? display->width() : 0),
      height_(display ? display->height() : 0) {
    // One entry per whole degree: entry 180 holds about 3.14159.
    for (int i = 0; i < 360; ++i)
        angles_[static_cast<size_t>(i)] = static_cast<float>(i) * 0.017453292f;
}

float ScriptScreen::radians(int degrees) const {
    // The remainder takes the sign of `degrees`: -90 stays -90 and becomes 270 below, while 720
    // gives 0.
    int reduced = degrees % 360;
    if (reduced < 0) reduced += 360;
    return angles_[static_cast<size_t>(reduced)];
}
