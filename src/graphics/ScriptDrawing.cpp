// Shared helpers of the graphics script functions.
#include "graphics/ScriptDrawing.h"

#include "binding/Report.h"
#include "binding/ScriptContext.h"
#include "graphics/Images.h"
#include "graphics/ScriptScreen.h"

// Looked up anew on each call, so the answer follows the frame as it starts and ends.
Display* frameScreen() {
    return scriptContext().screen->frame();
}

// The image table keeps ownership: the pointer must not be used after its slot is freed or loaded
// again.
Surface* drawableImage(int index) {
    Surface* image = scriptContext().images->get(index);
    if (!image)
        reportPair(kReportError, "TRYING TO DRAW AN IMAGE NOT LOADED! %d",
                   "ERR||TRYING TO DRAW AN IMAGE NOT LOADED! %d", index);
    return image;
}

float angleRadians(int degrees) {
    return scriptContext().screen->radians(degrees);
}
