// The script function print: text in the built-in font through the glyph cache.
#include "binding/LuaArgs.h"
#include "binding/ScriptContext.h"
#include "binding/ScriptEntries.h"
#include "graphics/ScriptScreen.h"
#include "text/PrintGlyphCache.h"

namespace {}  // namespace

int api::print(lua_State* L) {
    const int32_t x = argInt(L, 1);
    const int32_t y = argInt(L, 2);
    const ArgText text = argText(L, 3);  // No text draws nothing.
    const uint16_t colour = argColour(L, 4);
    const ScriptContext& context = scriptContext();
    // Outside a frame there is no display: nothing is drawn.
    if (Display* screen = context.screen->frame(); screen && context.printCache)
        context.printCache->print(*screen, x, y, colour, text.data, text.length);
    lua_pushboolean(L, 1);
    return 1;
}
