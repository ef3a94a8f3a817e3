// The socket and MIME cores of a game's state, as the globals `socket` and `mime`: the
// real ones, or with the network switched off (--no-network) tables of the same shape
// whose functions only refuse.
#pragma once

#include <lua.hpp>

// Sets the globals; raises only when memory runs out (called in a protected call).
void openNetworkLibraries(lua_State* L, bool network);
