// Opening a game's Lua libraries in the order the runtime fixes (base, math, string,
// table, socket, mime, package), the sandbox over them, or under --unsafe-lua the
// libraries the sandbox leaves out.
#include "script/LuaLibraries.h"

#include "script/LuaSandbox.h"
#include "script/NetworkLibraries.h"

namespace {
// Opens one library as a global, the way lua.c does, leaving the stack as it was.
void openLibrary(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}
}  // namespace

int openLuaLibraries(lua_State* L) {
    const auto* options = static_cast<const LuaLibraryOptions*>(lua_touserdata(L, 1));
    openLibrary(L, luaopen_base, "");
    openLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(L, luaopen_string, LUA_STRLIBNAME);
    openLibrary(L, luaopen_table, LUA_TABLIBNAME);
    openNetworkLibraries(L, options->network);
    openLibrary(L, luaopen_package, LUA_LOADLIBNAME);
    if (!options->unsafe) {
        applyLuaSandbox(L);
        return 0;
    }
    openLibrary(L, luaopen_io, LUA_IOLIBNAME);
    openLibrary(L, luaopen_os, LUA_OSLIBNAME);
    // Also stored as package.loaded.debug; the global `debug` becomes the runtime's own
    // script function when the functions are registered.
    openLibrary(L, luaopen_debug, LUA_DBLIBNAME);
    return 0;
}
