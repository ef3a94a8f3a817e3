// Shared helpers of the graphics script functions.
#include "graphics/ScriptDrawing.h"

#include "binding/Report.h"
#include "script/ScriptHost.h"

Display* frameScreen() {
    return ScriptHost::current()->screen;
}

Surface* drawableImage(int index) {
    Surface* image = ScriptHost::current()->images.get(index);
    if (!image)
        reportPair(kReportError, "TRYING TO DRAW AN IMAGE NOT LOADED! %d",
                   "ERR||TRYING TO DRAW AN IMAGE NOT LOADED! %d", index);
    return image;
}

float angleRadians(int degrees) {
    int reduced = degrees % 360;
    if (reduced < 0) reduced += 360;
    return ScriptHost::current()->angleTable[static_cast<size_t>(reduced)];
}
