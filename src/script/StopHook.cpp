// The stop hook and the line that says why a game was stopped. The hook's common path is
// one relaxed atomic load; everything else runs only while the stop state asks for it.
#include "script/StopHook.h"

#include <cstdio>
#include <new>
#include <string>

#include "common/StopRequest.h"
#include "common/UserMessage.h"
#include "script/LuaMemory.h"
#include "script/ScriptErrors.h"

namespace {
// Instructions between two looks: a few microseconds of script, so a stop takes effect at
// once, and the look costs nothing measurable.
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

void stopHook(lua_State* L, lua_Debug* ar) {
    if (!stopNeedsAttention()) return;
    if (takeBusyPump()) runBusyPump();
    const StopReason reason = scriptStopReason();
    if (reason == StopReason::None) return;
    if (stoppedAt[0] == '\0' && lua_getinfo(L, "Sl", ar))
        std::snprintf(stoppedAt, sizeof stoppedAt, "%s:%d", ar->short_src, ar->currentline);
    // From now on this thread looks at every instruction: the code after a pcall that
    // caught the error is stopped before it can do anything.
    lua_sethook(L, stopHook, LUA_MASKCOUNT, 1);
    lua_pushfstring(L, "%s: stopped (%s)", stoppedAt, shortReason(reason));
    lua_error(L);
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
    lua_sethook(L, stopHook, LUA_MASKCOUNT, kInstructionsPerCheck);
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
