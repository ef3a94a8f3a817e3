// Pushing bytes that the runtime owns (a text resource, a file's contents) as Lua
// strings. Any Lua allocation can run a garbage-collection step, and with it a script's
// finaliser, which may call script functions that free or replace those very bytes
// (closeres, openres, readfile, closefile, ...). So no pointer into runtime memory is
// held across a Lua call: bytes are copied into memory the C stack or Lua owns first.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

// Pushes a copy of the bytes that `source()` gives and returns true; returns false with
// nothing pushed when it gives none. `source` is asked again after each allocation, so
// the string holds the bytes as they are after any finaliser that ran meanwhile.
template <class Source>
bool pushCopyOf(lua_State* L, Source source) {
    for (;;) {
        std::optional<std::string_view> bytes = source();
        if (!bytes) return false;
        const size_t size = bytes->size();
        if (size <= LUAL_BUFFERSIZE) {
            char copy[LUAL_BUFFERSIZE];
            if (size > 0) std::memcpy(copy, bytes->data(), size);
            lua_pushlstring(L, copy, size);
            return true;
        }
        char* staging = static_cast<char*>(lua_newuserdata(L, size));
        bytes = source();
        if (bytes && bytes->size() == size) {
            std::memcpy(staging, bytes->data(), size);
            lua_pushlstring(L, staging, size);  // `staging` is anchored on the stack.
            lua_remove(L, -2);
            return true;
        }
        lua_pop(L, 1);  // A finaliser changed the bytes: start over with what is there now.
    }
}

// Reads exactly `count` bytes through `read(buffer, n)` (which returns how many it read,
// or a negative number when it cannot read) straight into Lua-owned memory and pushes
// them as a string; pushes nothing and returns false when fewer arrive. The memory
// grows with the bytes that really come, so a huge count costs nothing beyond them, and
// `read` is called afresh after every allocation.
template <class Read>
bool pushExactRead(lua_State* L, size_t count, Read read) {
    if (count <= LUAL_BUFFERSIZE) {
        char bytes[LUAL_BUFFERSIZE];
        if (read(bytes, count) != static_cast<int64_t>(count)) return false;
        lua_pushlstring(L, bytes, count);
        return true;
    }
    constexpr size_t kFirstPiece = 64 * 1024;
    size_t capacity = count < kFirstPiece ? count : kFirstPiece;
    char* bytes = static_cast<char*>(lua_newuserdata(L, capacity));
    size_t total = 0;
    for (;;) {
        const int64_t got = read(bytes + total, capacity - total);
        if (got < 0 || static_cast<size_t>(got) < capacity - total) {
            lua_pop(L, 1);
            return false;
        }
        total = capacity;
        if (total == count) break;
        capacity = count - total < total ? count : total * 2;
        char* bigger = static_cast<char*>(lua_newuserdata(L, capacity));
        std::memcpy(bigger, bytes, total);  // `bytes` is still anchored just below.
        lua_remove(L, -2);
        bytes = bigger;
    }
    lua_pushlstring(L, bytes, total);
    lua_remove(L, -2);
    return true;
}
