// Precompiled Lua for the tests that hold the sandbox to refusing it: the chunk Lua's own
// compiler and dumper make of a piece of source, as `luac` would write it.
#pragma once

#include <lua.hpp>

#include <string>

inline std::string precompiledLua(const std::string& source) {
    std::string bytes;
    lua_State* L = luaL_newstate();
    if (luaL_loadbuffer(L, source.data(), source.size(), "=precompiled") == 0) {
        lua_dump(
            L,
            [](lua_State*, const void* piece, size_t size, void* out) {
                static_cast<std::string*>(out)->append(static_cast<const char*>(piece), size);
                return 0;
            },
            &bytes);
    }
    lua_close(L);
    return bytes;
}
