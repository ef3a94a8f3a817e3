// The lenient argument readers every script function uses. Nothing here raises: a
// missing or unconvertible argument reads as 0, false or no text, and every number
// converts without undefined behaviour (NaN gives 0, out-of-range values saturate).
#pragma once

#include <lua.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Colour.h"

// Truncates toward zero into 32 bits; NaN gives 0 and values beyond the range saturate.
inline int32_t toInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Truncates toward zero into 64 bits with the same rules.
inline int64_t toInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9.2233720368547758e18) return INT64_MAX;
    if (value <= -9.2233720368547758e18) return INT64_MIN;
    return static_cast<int64_t>(value);
}

// An unsigned 32-bit conversion with the fraction dropped: a negative number wraps as
// a two's-complement value would (-1 gives 0xFFFFFFFF); NaN gives 0.
inline uint32_t toUint32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 4294967295.0) return UINT32_MAX;
    if (value < 0) return static_cast<uint32_t>(toInt32(value));
    return static_cast<uint32_t>(value);
}

inline int argCount(lua_State* L) {
    return lua_gettop(L);
}
inline double argNumber(lua_State* L, int index) {
    return lua_tonumber(L, index);
}
inline int32_t argInt(lua_State* L, int index) {
    return toInt32(lua_tonumber(L, index));
}
inline uint32_t argUnsigned(lua_State* L, int index) {
    return toUint32(lua_tonumber(L, index));
}
inline bool argFlag(lua_State* L, int index) {
    return lua_toboolean(L, index) != 0;
}

// Three numbers red, green, blue from `index` on, packed to RGB565.
inline uint16_t argColour(lua_State* L, int index) {
    return packColour(argInt(L, index), argInt(L, index + 1), argInt(L, index + 2));
}

// A text argument: a string, or a number in its text form; anything else is no text.
struct ArgText {
    const char* data = nullptr;
    size_t length = 0;
    explicit operator bool() const { return data != nullptr; }
    std::string str() const { return data ? std::string(data, length) : std::string(); }
    // The text up to its first zero byte, as C functions would see it.
    const char* c_str() const { return data ? data : ""; }
};

inline ArgText argText(lua_State* L, int index) {
    ArgText text;
    const int type = lua_type(L, index);
    if (type == LUA_TSTRING || type == LUA_TNUMBER)
        text.data = lua_tolstring(L, index, &text.length);
    return text;
}
