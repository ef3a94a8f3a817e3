// Script functions of TrueType text: loadfont, setfont, drawtext, destroyfont and
// textwidth. Each entry reads its arguments into plain values, lets the font module do
// the work, and pushes last.
#include "binding/LuaArgs.h"
#include "binding/ScriptContext.h"
#include "binding/ScriptEntries.h"
#include "common/Colour.h"
#include "graphics/ScriptScreen.h"
#include "text/TtfFontTable.h"

namespace {
TtfFontTable& table() {
    return *scriptContext().ttfFonts;
}
}  // namespace

int api::loadfont(lua_State* L) {
    const bool automatic = argCount(L) == 1;
    // The name is read before a free slot is chosen: turning a number into text can run
    // a finaliser that takes slots itself.
    const ArgText name = argText(L, automatic ? 1 : 2);
    const int32_t index = automatic ? table().automaticIndex() : argInt(L, 1);
    const bool loaded = table().load(index, name.data, name.length);
    if (loaded) {
        lua_pushnumber(L, index);
    } else {
        lua_pushboolean(L, 0);
    }
    return 1;
}

int api::setfont(lua_State* L) {
    const int32_t index = argInt(L, 1);
    const int32_t size = argInt(L, 2);
    const uint16_t colour = argColour(L, 3);
    TtfFont* font = table().occupied(index);
    // The font's own refusals are logged by the font; the slot answers true.
    if (font) font->setSize(size, 0, colour);
    lua_pushboolean(L, font != nullptr);
    return 1;
}

int api::drawtext(lua_State* L) {
    const int32_t index = argInt(L, 1);
    const int32_t x = argInt(L, 2);
    const int32_t y = argInt(L, 3);
    const ArgText text = argText(L, 4);  // No text draws nothing.
    TtfFont* font = table().occupied(index);
    // Outside a frame there is no display: glyphs are cached, nothing is drawn.
    if (font) font->drawText(scriptContext().screen->frame(), x, y, text.c_str(), text.length);
    lua_pushboolean(L, font != nullptr);
    return 1;
}

int api::textwidth(lua_State* L) {
    const int32_t index = argInt(L, 1);
    const ArgText text = argText(L, 2);  // No text measures 0.
    TtfFont* font = table().occupied(index);
    if (!font) {
        lua_pushboolean(L, 0);
        return 1;
    }
    lua_pushnumber(L, font->drawText(nullptr, 0, 0, text.c_str(), text.length));
    return 1;
}

int api::destroyfont(lua_State* L) {
    const int32_t index = argInt(L, 1);
    lua_pushboolean(L, table().destroy(index));
    return 1;
}
