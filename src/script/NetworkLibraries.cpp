// The network libraries: the two LuaSocket cores opened as globals, or their switched-off
// twins, built from the real cores' own tables so that every name a game may call is
// there and answers with LuaSocket's failure convention (nil and a message).
#include "script/NetworkLibraries.h"

#include "common/UserMessage.h"

// The Debian LuaSocket headers include a compat.h that is not shipped; the two cores
// keep the 2.0 interface, so declaring them here is enough.
extern "C" {
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
}

namespace {
// A function of a switched-off core; upvalue 1 is its full name ("socket.connect").
int refuseNetwork(lua_State* L) {
    const char* name = lua_tostring(L, lua_upvalueindex(1));
    tellUser("the game called %s, which --no-network switches off", name ? name : "?");
    lua_pushnil(L);
    lua_pushfstring(L, "%s is switched off (zem --no-network)", name ? name : "?");
    return 2;
}

// Replaces every function in the table at `table` (and in the tables it holds, such as
// socket.dns) by a refusal named `prefix`.key. The real functions become unreachable.
void switchOff(lua_State* L, int table, const char* prefix, int depth) {
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        // Only string keys name functions; the key is left as it is for lua_next.
        if (lua_type(L, -2) == LUA_TSTRING) {
            if (lua_isfunction(L, -1)) {
                lua_pushvalue(L, -2);
                lua_pushfstring(L, "%s.%s", prefix, lua_tostring(L, -3));
                lua_pushcclosure(L, refuseNetwork, 1);
                lua_rawset(L, table);  // Changing an existing field keeps lua_next valid.
            } else if (lua_istable(L, -1) && depth > 0) {
                lua_pushfstring(L, "%s.%s", prefix, lua_tostring(L, -2));
                switchOff(L, lua_gettop(L) - 1, lua_tostring(L, -1), depth - 1);
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
    }
}

// Opens a core that returns its module table and stores it under a global name.
void openCore(lua_State* L, lua_CFunction open, const char* global, bool network) {
    const int top = lua_gettop(L);
    lua_pushcfunction(L, open);
    lua_call(L, 0, 1);
    if (!network && lua_istable(L, -1)) switchOff(L, lua_gettop(L), global, 1);
    lua_setglobal(L, global);
    lua_settop(L, top);
}
}  // namespace

void openNetworkLibraries(lua_State* L, bool network) {
    openCore(L, luaopen_socket_core, "socket", network);
    openCore(L, luaopen_mime_core, "mime", network);
}
