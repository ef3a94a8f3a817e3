// The hook that stops a runaway game. The game's main thread runs unhooked, at full
// speed; when the stop state needs attention (code to stop, the window's events to read
// during a busy call) the watchdog arms it there through a signal. Coroutines look at the
// stop state every few thousand instructions by themselves. Once the game's code must
// stop, the hook raises an error, and again at every instruction after that, so that no
// pcall can keep the code running.
#pragma once

#include <lua.hpp>

// Makes `L` the main thread that arming reaches, and makes coroutine.create and
// coroutine.wrap hook each coroutine they make. Forgets where an earlier game stopped.
void installStopHook(lua_State* L);
// The state is about to close: arming no longer reaches it.
void forgetStopHook();

// Hooks the main thread so that it looks at the stop state at its next instruction.
// Safe in a signal handler on the main thread, and only there.
void armStopHook() noexcept;

// Tells the user, once per stopped game, why and where it was stopped:
// "stopped: main.zem:3 ran for 10 s without returning".
void tellStopOnce();
