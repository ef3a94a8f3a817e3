// The limited allocator of the game's Lua state, the per-call count of its failures and
// the memory reserve. The state runs on the main thread only; so does all of this.
#include "script/LuaMemory.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "common/StopRequest.h"

namespace {
// A call that runs out this many times is stopped: the game catches the error and tries
// again instead of giving up.
constexpr unsigned kFailuresToStopCall = 64;
// The run is stopped when this many calls in a row have run out.
constexpr unsigned kCallsToStopRun = 3;
constexpr size_t kReserveBytes = size_t{8} << 20;
constexpr size_t kMiB = size_t{1} << 20;

// What one state holds and may hold; owned by the state (freed after lua_close).
struct StateMemory {
    size_t held = 0;
    size_t limit = 0;
};

size_t limitForNewStates = kDefaultLuaMemoryLimitBytes;
StateMemory* latest = nullptr;  // The state made last, for the messages.

unsigned failuresInCall = 0;
bool limitMet = false;
bool systemRefused = false;
unsigned callsInARow = 0;

void* reserve = nullptr;

size_t heldAtFailure = 0;  // What the state held when the last allocation failed.

void noteFailure(const StateMemory& memory, bool bySystem) {
    heldAtFailure = memory.held;
    if (bySystem) {
        systemRefused = true;
        releaseMemoryReserve();
    } else {
        limitMet = true;
    }
    if (++failuresInCall == kFailuresToStopCall) stopScript(StopReason::Memory);
}

// Lua's allocator contract: free on size 0, never fail a shrink; a null result for a
// growth becomes Lua's memory error.
void* allocate(void* ud, void* ptr, size_t oldSize, size_t newSize) {
    auto* memory = static_cast<StateMemory*>(ud);
    if (!ptr) oldSize = 0;
    if (newSize == 0) {
        std::free(ptr);
        memory->held -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && newSize - oldSize > memory->limit - memory->held) {
        noteFailure(*memory, false);
        return nullptr;
    }
    void* moved = std::realloc(ptr, newSize);
    if (!moved) {
        if (newSize <= oldSize) return ptr;  // The block stays as it was, a little larger.
        noteFailure(*memory, true);
        return nullptr;
    }
    memory->held = memory->held - oldSize + newSize;
    return moved;
}

// As luaL_newstate's panic function: the message, then Lua ends the process.
int panic(lua_State* L) {
    std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", lua_tostring(L, -1));
    return 0;
}
}  // namespace

lua_State* newLimitedLuaState() {
    auto* memory = new (std::nothrow) StateMemory{0, limitForNewStates};
    if (!memory) return nullptr;
    lua_State* L = lua_newstate(allocate, memory);
    if (!L) {
        delete memory;
        return nullptr;
    }
    lua_atpanic(L, panic);
    latest = memory;
    failuresInCall = 0;
    limitMet = systemRefused = false;
    callsInARow = 0;
    restoreMemoryReserve();
    return L;
}

void closeLimitedLuaState(lua_State* L) {
    void* memory = nullptr;
    lua_getallocf(L, &memory);
    lua_close(L);
    if (memory == latest) latest = nullptr;
    delete static_cast<StateMemory*>(memory);
}

size_t setLuaMemoryLimitBytes(size_t bytes) {
    const size_t old = limitForNewStates;
    limitForNewStates = bytes;
    return old;
}

size_t luaMemoryLimitBytes() {
    return latest ? latest->limit : limitForNewStates;
}

size_t luaMemoryUsedBytes() {
    return latest ? latest->held : 0;
}

void beginMemoryCall() {
    failuresInCall = 0;
    limitMet = systemRefused = false;
}

MemoryCallOutcome endMemoryCall() {
    const MemoryCallOutcome outcome{limitMet, systemRefused};
    if (limitMet || systemRefused) {
        if (++callsInARow >= kCallsToStopRun) stopScript(StopReason::Memory);
    } else {
        callsInARow = 0;
    }
    beginMemoryCall();
    return outcome;
}

void noteRuntimeOutOfMemory() {
    releaseMemoryReserve();
    if (++callsInARow >= kCallsToStopRun) stopScript(StopReason::Memory);
}

const char* outOfMemoryText(const MemoryCallOutcome& outcome) {
    static char text[192];
    if (outcome.metLimit && !outcome.systemRefused)
        std::snprintf(text, sizeof text,
                      "not enough memory: the game's scripts reached their limit of %zu MiB "
                      "(zem --memory MiB sets it)",
                      luaMemoryLimitBytes() / kMiB);
    else
        std::snprintf(text, sizeof text,
                      "not enough memory: the system has no more for the game (its scripts "
                      "held %zu MiB)",
                      heldAtFailure / kMiB);
    return text;
}

void restoreMemoryReserve() {
    if (!reserve) reserve = std::malloc(kReserveBytes);
}

void releaseMemoryReserve() {
    std::free(reserve);
    reserve = nullptr;
}
