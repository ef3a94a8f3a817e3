// The fixed registration order, and the table assembled from the subsystems' slices.
#include "script/ScriptFunction.h"

#include <cstring>

namespace {
constexpr const char* kOrder[] = {
    "keyleft",
    "keyright",
    "keydown",
    "keyup",
    "keyfire1",
    "keyfire2",
    "keyfire3",
    "numkeypress",
    "mousedown",
    "mousex",
    "mousey",
    "mousein",
    "include",
    "getnumiterations",
    "quit",
    "debug",
    "clock",
    "destroysound",
    "destroymusic",
    "loadsound",
    "loadmusic",
    "playsound",
    "playmusic",
    "pausesound",
    "resumesound",
    "pausemusic",
    "resumemusic",
    "stopmusic",
    "stopsound",
    "musicvolume",
    "soundvolume",
    "stopallsounds",
    "stopallmusics",
    "addconsole",
    "rect",
    "fillrect",
    "drawimage",
    "clear",
    "screenwidth",
    "screenheight",
    "destroyimage",
    "loadimage",
    "imagewidth",
    "imageheight",
    "print",
    "blending",
    "createimage",
    "colormask",
    "rendertarget",
    "circle",
    "fillcircle",
    "line",
    "point",
    "getcolor",
    "imagecolor",
    "clipping",
    "drawrotatestretchimage",
    "drawstretchimage",
    "drawrotateimage",
    "poly",
    "fillpoly",
    "openconfig",
    "closeconfig",
    "writeconfignumber",
    "writeconfigstring",
    "readconfigstring",
    "readconfignumber",
    "creategrid",
    "gridcell",
    "drawgrid",
    "gridworldx",
    "gridworldy",
    "destroygrid",
    "fillgrid",
    "loadfont",
    "setfont",
    "drawtext",
    "destroyfont",
    "textwidth",
    "loadgfxfont",
    "drawgfxtext",
    "destroygfxfont",
    "openres",
    "getres",
    "getresline",
    "closeres",
    "openfile",
    "writefile",
    "readfile",
    "closefile",
    "fileexists",
    "deletefile",
};
static_assert(sizeof kOrder / sizeof kOrder[0] == kScriptFunctionCount);
}  // namespace

std::span<const char* const> scriptFunctionOrder() {
    return kOrder;
}

std::vector<ScriptFunction> scriptFunctionTable() {
    const std::span<const ScriptFunction> slices[] = {
        inputFunctions(),        includeFunctions(), soundFunctions(),   drawingFunctions(),
        imageDrawingFunctions(), imageFunctions(),   printFunctions(),   configFunctions(),
        gridFunctions(),         fontFunctions(),    gfxFontFunctions(), resourceFunctions(),
        userFileFunctions(),
    };
    std::vector<ScriptFunction> table;
    for (const char* name : kOrder) {
        for (const auto& slice : slices)
            for (const ScriptFunction& f : slice)
                if (std::strcmp(f.name, name) == 0) table.push_back(f);
    }
    return table;
}
