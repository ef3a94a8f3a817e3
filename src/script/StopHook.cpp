// The stop hook, the hooked coroutine functions and the line that says why a game was
// stopped. The hook's common path is one relaxed atomic load; everything else runs only
// while the stop state asks for it.
#include "script/StopHook.h"

#include <atomic>
#include <cstdio>
#include <new>
#include <string>

#include "common/StopRequest.h"
#include "common/UserMessage.h"
#include "script/LuaMemory.h"
#include "script/ScriptErrors.h"

namespace {
// Instructions between two looks of a coroutine: a few microseconds of script, so a stop
// takes effect at once.
constexpr int kInstructionsPerCheck = 1000;

// Where the code was when it was stopped ("[string "MAIN.ZEM"]:3"); empty before.
char stoppedAt[LUA_IDSIZE + 16];
bool told = false;

const char* shortReason(StopReason reason) {
    switch (reason) {
        case StopReason::Interrupt:
            return "SIGINT";
        case StopReason::Terminate:
            return "SIGTERM";
        case StopReason::WindowClosed:
            return "the window was closed";
        case StopReason::Timeout:
            return "it ran too long";
        case StopReason::Memory:
            return "out of memory";
        case StopReason::None:
            break;
    }
    return "?";
}

std::atomic<lua_State*> armTarget{nullptr};

void stopHook(lua_State* L, lua_Debug* ar);

[[noreturn]] void raiseStop(lua_State* L, lua_Debug* ar, StopReason reason) {
    if (stoppedAt[0] == '\0' && lua_getinfo(L, "Sl", ar))
        std::snprintf(stoppedAt, sizeof stoppedAt, "%s:%d", ar->short_src, ar->currentline);
    // From now on this thread looks at every instruction: the code after a pcall that
    // caught the error is stopped before it can do anything.
    lua_sethook(L, stopHook, LUA_MASKCOUNT, 1);
    lua_pushfstring(L, "%s: stopped (%s)", stoppedAt, shortReason(reason));
    lua_error(L);
    __builtin_unreachable();
}

void stopHook(lua_State* L, lua_Debug* ar) {
    if (stopNeedsAttention()) {
        if (takeBusyPump()) runBusyPump();
        const StopReason reason = scriptStopReason();
        if (reason != StopReason::None) raiseStop(L, ar, reason);
    }
    // Nothing to stop: the main thread goes back to running unhooked (the watchdog arms
    // it again while attention is needed); a coroutine keeps its periodic look.
    if (L == armTarget.load(std::memory_order_relaxed)) lua_sethook(L, nullptr, 0, 0);
}

// coroutine.create as the library has it, with the new coroutine hooked. The argument
// check raises the library's own error, so a game sees the same message as before.
int hookedCreate(lua_State* L) {
    luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
    lua_State* coroutine = lua_newthread(L);
    lua_pushvalue(L, 1);
    lua_xmove(L, coroutine, 1);
    lua_sethook(coroutine, stopHook, LUA_MASKCOUNT, kInstructionsPerCheck);
    return 1;
}

// coroutine.wrap: the library's wrap (upvalue 1) makes the function, which holds its
// coroutine as its own upvalue 1; that coroutine is hooked.
int hookedWrap(lua_State* L) {
    luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    if (lua_getupvalue(L, -1, 1)) {
        if (lua_State* coroutine = lua_tothread(L, -1))
            lua_sethook(coroutine, stopHook, LUA_MASKCOUNT, kInstructionsPerCheck);
        lua_pop(L, 1);
    }
    return 1;
}

int wrapCoroutineFunctions(lua_State* L) {
    lua_getglobal(L, "coroutine");
    if (!lua_istable(L, -1)) return 0;
    lua_pushcfunction(L, hookedCreate);
    lua_setfield(L, -2, "create");
    lua_getfield(L, -1, "wrap");
    if (lua_iscfunction(L, -1)) {
        lua_pushcclosure(L, hookedWrap, 1);
        lua_setfield(L, -2, "wrap");
    }
    return 0;
}

// The line that says what happened, with the place when the hook found the code running.
// Formatted into a fixed buffer: the game may have taken all memory.
void formatStopLine(char* line, size_t size, StopReason reason, const char* where) {
    const bool placed = where[0] != '\0';
    const char* code = placed ? where : "the game's code";
    switch (reason) {
        case StopReason::Timeout:
            std::snprintf(line, size, "stopped: %s ran for %g s without returning", code,
                          static_cast<double>(scriptStopElapsedNs()) / 1e9);
            return;
        case StopReason::Interrupt:
        case StopReason::Terminate:
            if (placed)
                std::snprintf(line, size, "stopped: %s was running when %s came", where,
                              signalName(reason));
            else
                std::snprintf(line, size, "stopped by %s", signalName(reason));
            return;
        case StopReason::WindowClosed:
            std::snprintf(line, size, "stopped: %s was running when the window was closed", code);
            return;
        case StopReason::Memory:
            std::snprintf(line, size,
                          "stopped: %s kept running out of memory (the limit is %zu MiB; zem "
                          "--memory MiB sets it)",
                          placed ? where : "the game's scripts", luaMemoryLimitBytes() >> 20);
            return;
        case StopReason::None:
            break;
    }
    std::snprintf(line, size, "stopped");
}
}  // namespace

void installStopHook(lua_State* L) {
    stoppedAt[0] = '\0';
    told = false;
    if (lua_cpcall(L, wrapCoroutineFunctions, nullptr) != 0) lua_pop(L, 1);
    armTarget.store(L);
}

void forgetStopHook() {
    armTarget.store(nullptr);
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void armStopHook() noexcept {
    if (lua_State* L = armTarget.load()) lua_sethook(L, stopHook, LUA_MASKCOUNT, 1);
}

void tellStopOnce() {
    const StopReason reason = scriptStopReason();
    if (told || reason == StopReason::None) return;
    told = true;
    // The chunk's file name in place of Lua's chunk id, when there is memory for it.
    std::string where;
    try {
        where = withFileNames(stoppedAt);
    } catch (const std::bad_alloc&) {
    }
    char line[LUA_IDSIZE + 256];
    formatStopLine(line, sizeof line, reason, where.empty() ? stoppedAt : where.c_str());
    tellUser("%s", line);
}
