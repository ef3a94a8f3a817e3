// The Lua libraries a game's state gets: base (with coroutine), math, string, table,
// package and the socket and MIME cores, in the sandbox; with --unsafe-lua also io, os
// and Lua's debug library (reached as require("debug")), and no sandbox.
#pragma once

#include <lua.hpp>

struct LuaLibraryOptions {
    // Lua's library without the sandbox: native code, files anywhere, precompiled
    // chunks, and the io, os and debug libraries.
    bool unsafe = false;
    // False: the socket and MIME cores are tables whose functions only refuse.
    bool network = true;
};

// Opens the libraries, called through lua_cpcall with a LuaLibraryOptions as its
// argument, so that running out of memory here only leaves the state without them.
int openLuaLibraries(lua_State* L);
