// Script functions of bitmap fonts: loadgfxfont, drawgfxtext and destroygfxfont.
// Entries read plain values, the bitmap-font module does the work, and results are
// pushed last.
#include "binding/LuaArgs.h"
#include "binding/Report.h"
#include "binding/ScriptContext.h"
#include "binding/ScriptEntries.h"
#include "common/Colour.h"
#include "graphics/Images.h"
#include "graphics/ScriptScreen.h"
#include "text/GfxFontTable.h"

namespace {
GfxFontTable& fonts() {
    return *scriptContext().gfxFonts;
}
}  // namespace

int api::loadgfxfont(lua_State* L) {
    const bool automatic = argCount(L) == 3;
    const int first = automatic ? 1 : 2;
    // The characters are read before a free slot is chosen: turning a number into text
    // can run a finaliser that takes slots itself.
    const ArgText characters = argText(L, first + 1);
    const int32_t index = automatic ? fonts().automaticIndex() : argInt(L, 1);
    const int32_t imageIndex = argInt(L, first);
    // Only the low 8 bits count, so -1 gives 255 and 256 gives 0.
    const auto spacing = static_cast<uint8_t>(argInt(L, first + 2) & 0xFF);
    const Images& images = *scriptContext().images;
    const bool created = fonts().load(index, images.get(imageIndex), imageIndex, characters.data,
                                      characters.length, spacing, images.transparentColour());
    if (created) {
        lua_pushnumber(L, index);
    } else {
        lua_pushboolean(L, 0);
    }
    return 1;
}

int api::drawgfxtext(lua_State* L) {
    const int32_t index = argInt(L, 1);
    const int32_t x = argInt(L, 2);
    const int32_t y = argInt(L, 3);
    const ArgText text = argText(L, 4);
    const uint16_t colour =
        packColour(argInt(L, 5) & 0xFF, argInt(L, 6) & 0xFF, argInt(L, 7) & 0xFF);
    GfxFont* font = fonts().get(index);
    if (!font) {
        reportPair(kReportError, "TRYING TO DRAW A GFXFONT NOT LOADED! %d",
                   "ERR||TRYING TO DRAW A GFXFONT NOT LOADED! %d", index);
        lua_pushboolean(L, 0);
        return 1;
    }
    // Outside a frame there is no display: nothing is drawn and nothing is cut.
    if (Display* screen = scriptContext().screen->frame())
        font->drawText(*screen, x, y, colour, text.data, text.length);
    return 0;  // Success gives no result at all.
}

int api::destroygfxfont(lua_State* L) {
    const int32_t index = argInt(L, 1);
    lua_pushboolean(L, fonts().destroy(index));
    return 1;
}
