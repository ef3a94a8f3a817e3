// Code is text: Lua 5.1 runs a precompiled (binary) chunk without checking it, and a
// crafted one reads and writes memory at will. In the sandbox every way a game loads
// code refuses such chunks; this holds the test, the refusal, and the sandbox's own
// `load` and `loadstring`.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <string>

// Whether Lua would read these bytes as a precompiled chunk: it does so for any chunk
// whose first byte is ESC, the first byte of "\27Lua".
bool isPrecompiledChunk(const char* bytes, size_t size);

// "NAME is precompiled Lua, which can escape the sandbox; run it with --unsafe-lua if
// you trust it".
std::string precompiledRefusal(const char* name);
// The same text pushed on the Lua stack (raises only when memory runs out).
void pushPrecompiledRefusal(lua_State* L, const char* name);

// load and loadstring as Lua's, refusing precompiled chunks with nil and the refusal
// (named "the chunk"), which the person running the game is told too.
int sandboxLoad(lua_State* L);
int sandboxLoadstring(lua_State* L);
