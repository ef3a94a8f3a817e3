// A browser page has no TCP or UDP sockets, so the socket and MIME cores of the native
// runtime are not built for it. Their openers leave nil: the globals `socket` and
// `mime` are nil in the browser, and a game that uses them gets the same script error
// as for any missing global, while a game that checks for them can do without.
extern "C" {
#include <lua.h>

int luaopen_socket_core(lua_State* L) {
    lua_pushnil(L);
    return 1;
}

int luaopen_mime_core(lua_State* L) {
    lua_pushnil(L);
    return 1;
}
}
