// The hook that stops a runaway game: every few thousand Lua instructions it looks at the
// stop state, reads the window's events when a call has been busy a while, and once the
// game's code must stop raises an error there, again at every instruction after that, so
// that no pcall can keep the code running. Coroutines inherit it from their creator.
#pragma once

#include <lua.hpp>

// Installs the hook on the state (and so on every coroutine it makes) and forgets where
// an earlier game was stopped.
void installStopHook(lua_State* L);

// Tells the user, once per stopped game, why and where it was stopped:
// "stopped: main.zem:3 ran for 10 s without returning".
void tellStopOnce();
