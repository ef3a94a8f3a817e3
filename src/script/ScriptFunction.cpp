// The fixed registration order, and the table assembled from the subsystems' slices.
#include "script/ScriptFunction.h"

#include <algorithm>
#include <cstring>

namespace {
// Builds the script function table by joining the subsystems' slices, sorting them by name and
// picking them out again in the order of this list. The list alone decides position and
// membership: a function whose name is not here never reaches the table, however its slice exports
// it.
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
// Catches a name added or removed without changing the header's count; a misspelt or repeated name
// still passes.
static_assert(sizeof kOrder / sizeof kOrder[0] == kScriptFunctionCount);
}  // namespace

std::span<const char* const> scriptFunctionOrder() {
    // The span views a static array, so it stays valid for the whole run.
    return kOrder;
}

std::vector<ScriptFunction> scriptFunctionTable() {
    const std::span<const ScriptFunction> slices[] = {
        inputFunctions(),        includeFunctions(), soundFunctions(),   drawingFunctions(),
        imageDrawingFunctions(), imageFunctions(),   printFunctions(),   configFunctions(),
        gridFunctions(),         fontFunctions(),    gfxFontFunctions(), resourceFunctions(),
        userFileFunctions(),
    };
    // Every implemented function sorted by name, then looked up in registration order:
    // the table is built at every start, so no name is compared with every other.
    std::vector<ScriptFunction> byName;
    for (const auto& slice : slices) byName.insert(byName.end(), slice.begin(), slice.end());
    // Compares the characters, since the `name` pointers of equal names may differ between slices
    // and this list.
    const auto less = [](const ScriptFunction& a, const ScriptFunction& b) {
        return std::strcmp(a.name, b.name) < 0;
    };
    std::sort(byName.begin(), byName.end(), less);
    std::vector<ScriptFunction> table;
    for (const char* name : kOrder) {
        // The null entry is harmless because `less` reads only the name.
        const ScriptFunction key{name, nullptr};
        // A name without an implementation gives an empty range and is skipped, so the table can
        // be shorter than the list. A name exported by two slices gives both entries, side by
        // side, in no fixed order because std::sort is not stable.
        const auto [first, last] = std::equal_range(byName.begin(), byName.end(), key, less);
        table.insert(table.end(), first, last);
    }
    return table;
}
