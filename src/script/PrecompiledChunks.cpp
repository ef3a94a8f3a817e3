// The refusal of precompiled chunks, and load and loadstring rebuilt around it: load
// looks at the first piece its reader function gives, since that piece alone decides
// how Lua reads the chunk.
#include "script/PrecompiledChunks.h"

#include <cstdio>

#include "common/UserMessage.h"

namespace {
constexpr const char* kRefusal =
    "%s is precompiled Lua, which can escape the sandbox; run it with --unsafe-lua if you "
    "trust it";
constexpr const char* kTheChunk = "the chunk";

// Answers a refused load as Lua's load does a failed one: nil and the message.
int answerRefused(lua_State* L) {
    tellUser(kRefusal, kTheChunk);
    lua_pushnil(L);
    pushPrecompiledRefusal(L, kTheChunk);
    return 2;
}

// The answer of load and loadstring: the function, or nil and the message.
int answerLoaded(lua_State* L, int status) {
    if (status == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

struct PieceReader {
    bool first = true;
    bool refused = false;
};

// Lua's reader for load: calls the function at index 1 for each piece, keeping the piece
// in the reserved slot 3. The first non-empty piece is checked; an empty first piece
// ends the chunk before anything is read, as in Lua.
const char* readPiece(lua_State* L, void* data, size_t* size) {
    auto* reader = static_cast<PieceReader*>(data);
    if (reader->refused) {
        *size = 0;
        return nullptr;  // Lua asks again after the end; the function is not called again.
    }
    luaL_checkstack(L, 2, "too many nested functions");
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
    lua_replace(L, 3);
    const char* piece = lua_tolstring(L, 3, size);
    if (reader->first) {
        reader->first = false;
        if (isPrecompiledChunk(piece, *size)) {
            reader->refused = true;
            *size = 0;
            return nullptr;  // Nothing of it is read; the load is answered as refused.
        }
    }
    return piece;
}
}  // namespace

bool isPrecompiledChunk(const char* bytes, size_t size) {
    return size > 0 && bytes[0] == LUA_SIGNATURE[0];
}

std::string precompiledRefusal(const char* name) {
    char text[512];
    std::snprintf(text, sizeof text, kRefusal, name);
    return text;
}

void pushPrecompiledRefusal(lua_State* L, const char* name) {
    lua_pushfstring(L, kRefusal, name);
}

int sandboxLoad(lua_State* L) {
    const char* chunkName = luaL_optstring(L, 2, "=(load)");
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_settop(L, 3);  // The function, the name and the slot that keeps the piece.
    PieceReader reader;
    const int status = lua_load(L, readPiece, &reader, chunkName);
    if (reader.refused) {
        lua_pop(L, 1);  // The empty chunk compiled from no bytes.
        return answerRefused(L);
    }
    return answerLoaded(L, status);
}

int sandboxLoadstring(lua_State* L) {
    size_t size = 0;
    const char* text = luaL_checklstring(L, 1, &size);
    const char* chunkName = luaL_optstring(L, 2, text);
    if (isPrecompiledChunk(text, size)) return answerRefused(L);
    return answerLoaded(L, luaL_loadbuffer(L, text, size, chunkName));
}
