// Warnings about script calls the functions forgive (--warn, and always under --watch):
// an argument of the wrong type, a slot out of range or not in use, false for a slot.
#pragma once

// One "zem: warning:" line per call site, its repeats counted at the end of the run;
// results and log texts stay exactly as without warnings.

#include <lua.hpp>

#include <cstddef>

namespace argument_warnings {
extern bool on;
}

// Switches the warnings on or off; either way the call sites seen so far are forgotten.
void setArgumentWarnings(bool on);
inline bool argumentWarningsOn() {
    return argument_warnings::on;
}

// Checks the arguments of a call of the table's function `function` against its argument
// kinds, and tells the first one wrong. Reads the Lua stack without changing it and
// never raises.
void warnAboutArguments(lua_State* L, size_t function) noexcept;
