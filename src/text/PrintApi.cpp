// The script function print: text in the built-in font through the host's glyph cache.
#include "binding/LuaArgs.h"
#include "binding/ScriptEntries.h"
#include "script/ScriptHost.h"
#include "text/PrintGlyphCache.h"

namespace {}  // namespace

int api::print(lua_State* L) {
    const int32_t x = argInt(L, 1);
    const int32_t y = argInt(L, 2);
    const ArgText text = argText(L, 3);  // No text draws nothing.
    const uint16_t colour = argColour(L, 4);
    ScriptHost& host = *ScriptHost::current();
    // Outside a frame there is no display: nothing is drawn.
    if (host.screen && host.printCache)
        host.printCache->print(*host.screen, x, y, colour, text.data, text.length);
    lua_pushboolean(L, 1);
    return 1;
}
