// What the graphics script functions share: the display of the running script frame
// (none outside one, so nothing draws then), the look-up of a drawable image and the
// reduction of script angles.
#pragma once

#include "raster/Display.h"
#include "raster/Surface.h"

// The display while a script frame runs; null otherwise.
Display* frameScreen();

// Runs `draw` with the drawing state of the running frame and answers true; an empty
// clip rectangle draws nothing. Outside a script frame nothing is drawn and the answer
// is false.
template <class Draw>
bool withDrawing(Draw&& draw) {
    Display* screen = frameScreen();
    if (!screen) return false;
    if (!screen->clip().empty()) draw(screen->state());
    return true;
}

// The surface of a loaded image, or null after reporting
// "TRYING TO DRAW AN IMAGE NOT LOADED! %d".
Surface* drawableImage(int index);

// A whole angle in degrees reduced to 0 .. 359 (negative angles too), in radians.
float angleRadians(int degrees);
