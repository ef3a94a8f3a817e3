// The script host's life: Lua state and libraries, function registration, the main
// chunk, the frame and input callbacks, and the Lua state closed before the modules.
#include "script/ScriptHost.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "audio/SoundSystem.h"
#include "binding/Report.h"
#include "common/DebugLog.h"
#include "common/LogSink.h"
#include "common/StopRequest.h"
#include "common/UserMessage.h"
#include "raster/Display.h"
#include "script/ArgumentWarnings.h"
#include "script/LuaMemory.h"
#include "script/LuaSandbox.h"
#include "script/PrecompiledChunks.h"
#include "script/ScriptErrors.h"
#include "script/ScriptFunction.h"
#include "script/StartFailure.h"
#include "script/StopHook.h"
#include "storage/ResourceArchive.h"

namespace {
// Registers the script functions as globals, inside a protected call so that running
// out of memory there cannot end the process.
struct Registration {
    std::span<const ScriptFunction> table;
    int count;
};

// The functions in registration order, fixed for the process; the wrapper of position
// I calls entry I.
const std::span<const ScriptFunction> kTable = scriptFunctionTable();

[[gnu::cold, gnu::noinline]] void reportOutOfMemory(size_t position) {
    noteRuntimeOutOfMemory();
    const char* name = position < kTable.size() ? kTable[position].name : "?";
    DebugLog::instance().addKindLine(LogKind::Error, "OUT OF MEMORY IN %s", name);
}

// Every script function runs behind a wrapper of its own: a C++ exception (memory
// running out in a string or a vector, say) must not unwind through Lua's C frames,
// which would end the process. The function then answers nothing, and the game goes
// on. The wrapper of each position finds its function in a fixed table: a call reads
// no upvalue through Lua. With argument warnings on, the call is checked first.
template <size_t I>
int guardedEntry(lua_State* L) {
    if (argumentWarningsOn()) [[unlikely]]
        warnAboutArguments(L, I);
    try {
        return kTable[I].entry(L);
    } catch (...) {
    }
    reportOutOfMemory(I);
    return 0;
}

template <size_t... I>
constexpr std::array<lua_CFunction, sizeof...(I)> wrappers(std::index_sequence<I...>) {
    return {guardedEntry<I>...};
}
constexpr auto kWrappers = wrappers(std::make_index_sequence<kScriptFunctionCount>());

int registerFunctions(lua_State* L) {
    auto* registration = static_cast<Registration*>(lua_touserdata(L, 1));
    const size_t count = std::min(registration->table.size(), kWrappers.size());
    for (size_t i = 0; i < count; ++i) {
        if (!registration->table[i].entry) continue;
        lua_pushcfunction(L, kWrappers[i]);
        lua_setglobal(L, registration->table[i].name);
        ++registration->count;
    }
    return 0;
}

// The error object as text. A number is formatted here as Lua would: converting it in
// place allocates, and running out of memory there, unprotected, would end the process.
const char* errorText(lua_State* L) {
    static char number[LUAI_MAXNUMBER2STR];
    if (lua_type(L, -1) == LUA_TNUMBER) {
        std::snprintf(number, sizeof number, LUA_NUMBER_FMT, lua_tonumber(L, -1));
        return number;
    }
    const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
    return text ? text : "(error object is not a string)";
}

// Fetching a global can run a script's metamethods on the globals table, which may
// raise: the fetches below therefore run inside protected calls too.
struct GlobalCall {
    const char* name;
    int argc;
    lua_Number args[2];
    bool isFunction;
};

int callGlobalProtected(lua_State* L) {
    auto* call = static_cast<GlobalCall*>(lua_touserdata(L, 1));
    lua_getglobal(L, call->name);
    for (int i = 0; i < call->argc; ++i) lua_pushnumber(L, call->args[i]);
    if (!scriptTracebacks()) {
        lua_call(L, call->argc, 0);
        return 0;
    }
    // The handler notes the traceback; the error itself goes on as it came.
    if (pcallNotingTraceback(L, call->argc, 0) != 0) lua_error(L);
    return 0;
}

int testGlobalProtected(lua_State* L) {
    auto* call = static_cast<GlobalCall*>(lua_touserdata(L, 1));
    lua_getglobal(L, call->name);
    call->isFunction = lua_isfunction(L, -1);
    return 0;
}

// Calls the global function `name` with up to two numbers; non-zero on an error, whose
// message is then on the stack.
int callGlobal(lua_State* L, const char* name, int argc = 0, lua_Number a = 0, lua_Number b = 0) {
    GlobalCall call{name, argc, {a, b}, false};
    return lua_cpcall(L, callGlobalProtected, &call);
}

// Whether the global `name` is a function, leaving the stack balanced.
bool globalIsFunction(lua_State* L, const char* name) {
    GlobalCall call{name, 0, {0, 0}, false};
    if (lua_cpcall(L, testGlobalProtected, &call) != 0) {
        lua_pop(L, 1);
        return false;
    }
    return call.isFunction;
}

int collectGarbage(lua_State* L) {
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

// Whether the error on the stack is Lua's memory error from this call. Its status is
// lost when the error passes through another protected call (the traceback handler's),
// so its fixed message counts too.
bool isMemoryError(lua_State* L, int status, const MemoryCallOutcome& memory) {
    if (status == LUA_ERRMEM) return true;
    if (!memory.metLimit && !memory.systemRefused) return false;
    const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
    return text && std::strcmp(text, "not enough memory") == 0;
}

// One stretch of the game's code run by the host (the main chunk, a callback, the
// finalisers at the end): the watchdog times it and stops it when it runs too long or does
// not return soon after a stop was asked for, and its memory failures are counted. `finish` takes
// what memory did; after a failure the garbage is collected at once (Lua 5.1 does not before it
// fails), so that the failure can be reported and the next call finds the memory that was only
// waiting to be freed.
class GameCall {
  public:
    explicit GameCall(lua_State* L) : L_(L) {
        beginScriptCall();
        beginMemoryCall();
    }
    ~GameCall() { endScriptCall(); }
    GameCall(const GameCall&) = delete;
    GameCall& operator=(const GameCall&) = delete;

    MemoryCallOutcome finish() {
        const MemoryCallOutcome outcome = endMemoryCall();
        if ((outcome.metLimit || outcome.systemRefused) &&
            lua_cpcall(L_, collectGarbage, nullptr) != 0)
            lua_pop(L_, 1);
        return outcome;
    }

  private:
    lua_State* L_;
};

// The user line for a call that failed with the error on the stack: nothing when the game
// was stopped (the stop line says it), what ran out for a memory error, else the error.
void tellCallFailure(lua_State* L, int status, const MemoryCallOutcome& memory) {
    if (scriptStopReason() != StopReason::None) return;
    if (isMemoryError(L, status, memory))
        tellUser("%s", outOfMemoryText(memory));
    else
        tellScriptError(errorText(L));
}
}  // namespace

ScriptHost::ScriptHost(uint16_t transparentColour, Display* display, SoundSystem* sound,
                       const KeyList* keys, const std::string* ignoreList,
                       LuaLibraryOptions libraryOptions)
    : modules_(transparentColour, display, sound, keys, ignoreList, libraryOptions) {
    luaState_ = newLimitedLuaState();
    lua_State* luaState = luaState_;
    int registeredFunctions = 0;
    if (luaState) {
        LuaLibraryOptions options = libraryOptions;
        if (lua_cpcall(luaState, openLuaLibraries, &options) != 0) {
            DebugLog::instance().addKindLine(LogKind::Error, "CANNOT OPEN LIBRARIES! %s",
                                             errorText(luaState));
            lua_pop(luaState, 1);
        }
        if (scriptTracebacks()) installTracebackHandler(luaState);
        installStopHook(luaState);
    }

    if (luaState) {
        Registration registration{kTable, 0};
        if (lua_cpcall(luaState, registerFunctions, &registration) != 0) lua_pop(luaState, 1);
        registeredFunctions = registration.count;
    }
    DebugLog& log = DebugLog::instance();
    log.addLine(0, "* REGISTERED %d FUNCTIONS", registeredFunctions);
    log.addLine(0, "* GAMEGRID FUNCTIONS ENABLED");
    log.addLine(0, "* AUDIO FUNCTIONS ENABLED");
    log.addLine(0, "* TTF FONTS FUNCTIONS ENABLED");
}

ScriptHost::~ScriptHost() {
    // Closing the state runs the script's finalisers, which may call script functions:
    // it comes first, while every module they reach still exists. What they create is
    // freed with the modules, after this body.
    if (luaState_) {
        forgetStopHook();
        GameCall finalisers(luaState_);
        closeLimitedLuaState(luaState_);
        tellStopOnce();
    }
    luaState_ = nullptr;
    forgetChunkFiles();
}

void ScriptHost::loadMainScript() {
    if (!luaState_) return;
    DebugLog& log = DebugLog::instance();
    lua_State* L = luaState_;
    rememberChunkFile("MAIN.ZEM", "main.zem");
    bool damaged = false;
    const bool extracted = extractEntry("main.zem", [&](const uint8_t* data, uint32_t size) {
        log.addLine(0, "MAIN SCRIPT EXTRACTED!");
        // Only an expansion that failed hands on no bytes at all; the game then gets the
        // empty chunk it has always got, and the person running it is told.
        damaged = data == nullptr;
        const char* bytes = data ? reinterpret_cast<const char*>(data) : "";
        if (!modules_.libraries.unsafe && isPrecompiledChunk(bytes, size)) {
            const std::string why = precompiledRefusal("main.zem");
            reportPair(kReportError, "MAIN SCRIPT NOT LOADED! %s",
                       "ERR||MAIN SCRIPT NOT LOADED: %s", why.c_str());
            cannotStart(why);
            return;
        }
        if (luaL_loadbuffer(L, bytes, size, "MAIN.ZEM") != 0) {
            reportPair(kReportError, "MAIN SCRIPT NOT LOADED! %s",
                       "ERR||MAIN SCRIPT NOT LOADED: %s", errorText(L));
            cannotStart(userErrorText(errorText(L)));
            lua_pop(L, 1);
            return;
        }
        reportPair(kReportMilestone, "MAIN SCRIPT LOADED!", "INF||MAIN SCRIPT LOADED!");
        mainPending_ = true;  // The compiled chunk stays on the stack until the next frame.
    });
    if (!extracted) {
        log.addKindLine(LogKind::Error, "CANNOT EXTRACT MAIN SCRIPT!");
        cannotStart(whyMainScriptIsMissing());
    } else if (damaged) {
        cannotStart("main.zem in zem.dat is damaged (it does not expand)");
    }
}

void ScriptHost::cannotStart(const char* why, bool tell) {
    startFailed_ = true;
    try {
        startFailure_ = why;
    } catch (const std::bad_alloc&) {
    }
    if (tell) tellUser("%s", why);
}

void ScriptHost::runFrame(Display* frameDisplay) {
    modules_.screen.setFrame(frameDisplay);
    lua_State* L = luaState_;
    DebugLog& log = DebugLog::instance();
    if (mainPending_ && L) {
        GameCall call(L);
        const int status = pcallNotingTraceback(L, 0, 0);
        const MemoryCallOutcome memory = call.finish();
        mainPending_ = false;
        mainRan_ = false;
        if (status != 0) {
            reportPair(kReportError, "MAIN SCRIPT NOT EXECUTED! %s",
                       "ERR||MAIN SCRIPT NOT EXECUTED: %s", errorText(L));
            logLastTraceback();
            // A stopped main chunk is told by the stop line; memory running out in words.
            const bool stopped = scriptStopReason() != StopReason::None;
            if (isMemoryError(L, status, memory) && !stopped) {
                cannotStart(outOfMemoryText(memory));
            } else {
                const std::string text = userErrorText(errorText(L));
                cannotStart(text.empty() ? "main.zem failed as it ran" : text.c_str(), !stopped);
            }
            lua_pop(L, 1);
        } else {
            reportPair(kReportMilestone, "MAIN SCRIPT EXECUTED!", "INF||MAIN SCRIPT EXECUTED!");
            mainRan_ = true;
            setForcedExitCode(0);
        }
        if (mainRan_) {
            hasMainLoop_ = globalIsFunction(L, "onmainloop");
            if (hasMainLoop_) {
                log.addLine(0, "onmainloop function found!");
            } else {
                reportPair(kReportError, "FATAL: onmainloop function not found!",
                           "ERR||FATAL: onmainloop function not found!");
                // A damaged main.zem ran as an empty chunk: what was said of it says why.
                if (startFailure_.empty())
                    warnUser("main.zem defines no function onmainloop, so nothing runs each frame");
            }
            hasStylusDown_ = globalIsFunction(L, "onstylusdown");
            hasStylusUp_ = globalIsFunction(L, "onstylusup");
            hasStylusMove_ = globalIsFunction(L, "onstylusmove");
            hasButtonDown_ = globalIsFunction(L, "onbuttondown");
            hasButtonUp_ = globalIsFunction(L, "onbuttonup");
            hasQuit_ = globalIsFunction(L, "onquit");
        }
    }
    if (hasMainLoop_ && L && scriptStopReason() == StopReason::None) {
        GameCall call(L);
        const int status = callGlobal(L, "onmainloop");
        const MemoryCallOutcome memory = call.finish();
        if (status != 0) {
            reportPair(kReportError, "ONGAMELOOP ERROR %s", "ERR||%s", errorText(L));
            logLastTraceback();
            tellCallFailure(L, status, memory);
            lua_pop(L, 1);
        }
    }
    tellStopOnce();
    modules_.screen.setFrame(nullptr);
    modules_.input.endFrame();
}

void ScriptHost::notifyQuit() {
    // A stopped game gets no more time, not even to say goodbye.
    if (!hasQuit_ || !luaState_ || scriptStopReason() != StopReason::None) return;
    GameCall call(luaState_);
    const int status = callGlobal(luaState_, "onquit");
    const MemoryCallOutcome memory = call.finish();
    // The game logs nothing of this error; only the person running it is told.
    if (status != 0) {
        tellCallFailure(luaState_, status, memory);
        lua_pop(luaState_, 1);
    }
    tellStopOnce();
}

void ScriptHost::callInputCallback(bool enabled, const char* name, const char* errorFormat,
                                   int argc, int a, int b) {
    if (!mainRan_ || !enabled || !luaState_ || scriptStopReason() != StopReason::None) return;
    lua_State* L = luaState_;
    GameCall call(L);
    const int status = callGlobal(L, name, argc, a, b);
    const MemoryCallOutcome memory = call.finish();
    if (status != 0) {
        reportPair(kReportError, errorFormat, "ERR||%s", errorText(L));
        logLastTraceback();
        tellCallFailure(L, status, memory);
        lua_pop(L, 1);
    }
    tellStopOnce();
}

void ScriptHost::stylusDown(int x, int y) {
    modules_.input.stylusDown(x, y);
    callInputCallback(hasStylusDown_, "onstylusdown", "STYLUSDOWN ERROR %s", 2, x, y);
}

void ScriptHost::stylusMove(int x, int y) {
    modules_.input.stylusMove(x, y);
    callInputCallback(hasStylusMove_, "onstylusmove", "STYLUSMOVE ERROR %s", 2, x, y);
}

void ScriptHost::stylusUp(int x, int y) {
    callInputCallback(hasStylusUp_, "onstylusup", "STYLUSUP ERROR %s", 2, x, y);
    modules_.input.stylusUp();
}

void ScriptHost::buttonDown(int code) {
    modules_.input.buttonDown(code);
    callInputCallback(hasButtonDown_, "onbuttondown", "BUTTONDOWN ERROR %s", 1, code, 0);
}

void ScriptHost::buttonUp(int code) {
    modules_.input.buttonUp(code);
    callInputCallback(hasButtonUp_, "onbuttonup", "BUTTONUP ERROR %s", 1, code, 0);
}
