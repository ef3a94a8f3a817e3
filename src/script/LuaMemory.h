// The memory of the game's Lua state: an allocator that holds the state to a limit (past
// it an allocation fails, which Lua raises as "not enough memory" inside the script), the
// count of such failures per call into the game (a game that keeps running out is
// stopped), and a reserve given back to the system when memory really runs out, so that
// the failure can still be reported.
#pragma once

#include <lua.hpp>

#include <cstddef>

inline constexpr size_t kDefaultLuaMemoryLimitBytes = size_t{1} << 30;

// A new Lua state on the limited allocator, with the panic function luaL_newstate gives;
// null when even that cannot be had.
lua_State* newLimitedLuaState();
// Closes such a state (running its finalisers) and frees its accounting.
void closeLimitedLuaState(lua_State* L);

// The limit for states made from now on; gives the one it replaces.
size_t setLuaMemoryLimitBytes(size_t bytes);
size_t luaMemoryLimitBytes();
// What the state holds now.
size_t luaMemoryUsedBytes();

// What memory did during one call into the game's code.
struct MemoryCallOutcome {
    bool metLimit = false;       // The limit refused an allocation.
    bool systemRefused = false;  // The system refused one (the process ran out).
};
// Starts counting for a call; the outcome of the call is taken at its end. A call that
// runs out of memory many times (a game catching the error and trying again) is stopped,
// and so is the run once several calls in a row have run out.
void beginMemoryCall();
MemoryCallOutcome endMemoryCall();
// Counts a failure of the runtime's own memory (C++ work for the game) like a failed
// call, and gives back the reserve.
void noteRuntimeOutOfMemory();

// The user line for a call that ran out of memory, in a fixed buffer (formatting it takes
// no memory): "not enough memory: the game's scripts reached their limit of 1024 MiB ...".
const char* outOfMemoryText(const MemoryCallOutcome& outcome);

// The reserve: a block held while memory is plentiful and freed when it runs out.
void restoreMemoryReserve();
void releaseMemoryReserve();
