// The result the slot-making script functions share: the number they made (a slot's
// index, a volume), or false when there is none. Pushed last, after the C++ work.
#pragma once

#include <lua.hpp>

#include <optional>

// Pushes `value` as a number, or false when it is empty.
inline void pushIndexOrFalse(lua_State* L, std::optional<int> value) {
    if (value)
        lua_pushnumber(L, *value);
    else
        lua_pushboolean(L, 0);
}
