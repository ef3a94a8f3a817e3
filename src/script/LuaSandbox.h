// The sandbox of a game's Lua state: the standard library loads no native code and reads
// no file outside the game folder. Depends on the executable directory (the game folder).
#pragma once

#include <lua.hpp>

// Replaces, in a state whose base and package libraries are open: package.loadlib and
// the C searchers of require (both then answer with a clear refusal), dofile, loadfile
// and require's Lua searcher by versions that read only regular files below the game
// folder (relative paths start there; '..' and links are refused), and load and
// loadstring; none of them compiles a precompiled chunk. Raises only when memory runs
// out, so it is called inside a protected call.
void applyLuaSandbox(lua_State* L);
