// Chunk names back to file names, the user line of a script error, and the traceback
// handler. The handler runs inside Lua's error handling: it allocates nothing, writes
// into a fixed buffer and hands back the error object unchanged.
#include "script/ScriptErrors.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>

#include "common/LogSink.h"
#include "common/UserMessage.h"

namespace {
std::map<std::string, std::string>& chunkFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

LatestScriptError latestError;

bool tracebacksOn = false;
char capturedTraceback[4096];
char handlerKey;  // Its address keys the handler in the registry.

// The id Lua gives a chunk loaded from a string in its messages.
std::string chunkId(const std::string& chunkName) {
    const size_t room = LUA_IDSIZE - sizeof(" [string \"...\"] ");
    size_t length = std::strcspn(chunkName.c_str(), "\n\r");
    if (length > room) length = room;
    std::string out = "[string \"" + chunkName.substr(0, length);
    if (length < chunkName.size()) out += "...";
    return out + "\"]";
}

__attribute__((format(printf, 2, 3))) void append(size_t& used, const char* format, ...) {
    if (used >= sizeof capturedTraceback) return;
    va_list args;
    va_start(args, format);
    const int wrote =
        std::vsnprintf(capturedTraceback + used, sizeof capturedTraceback - used, format, args);
    va_end(args);
    if (wrote > 0) used += static_cast<size_t>(wrote);
}

// The message handler: the stack above it, level by level, as Lua's own traceback shows
// it, without the unnamed C levels at the bottom (the runtime's own way into the script).
int captureTraceback(lua_State* L) {
    size_t used = 0;
    capturedTraceback[0] = '\0';
    append(used, "%s", "stack traceback:");
    size_t keep = used;
    lua_Debug ar;
    constexpr int kMaxLevels = 22;
    for (int level = 1; lua_getstack(L, level, &ar); ++level) {
        if (level > kMaxLevels) {
            append(used, "%s", "\n    ...");
            keep = used;
            break;
        }
        if (!lua_getinfo(L, "Sln", &ar)) break;
        append(used, "\n    %s:", ar.short_src);
        if (ar.currentline > 0) append(used, "%d:", ar.currentline);
        if (*ar.namewhat != '\0') {
            append(used, " in function '%s'", ar.name);
        } else if (*ar.what == 'm') {
            append(used, "%s", " in main chunk");
        } else if (*ar.what == 'C' || *ar.what == 't') {
            append(used, "%s", " ?");
            continue;
        } else {
            append(used, " in function <%s:%d>", ar.short_src, ar.linedefined);
        }
        keep = used;
    }
    capturedTraceback[std::min(keep, sizeof capturedTraceback - 1)] = '\0';
    return 1;  // The error object itself, unchanged.
}

int storeHandler(lua_State* L) {
    lua_pushlightuserdata(L, &handlerKey);
    lua_pushcfunction(L, captureTraceback);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return 0;
}
}  // namespace

void rememberChunkFile(const std::string& chunkName, const std::string& fileName) {
    try {
        chunkFiles()[chunkName] = fileName;
    } catch (const std::bad_alloc&) {
        // Without the name, messages keep Lua's chunk id.
    }
}

void forgetChunkFiles() {
    chunkFiles().clear();
}

std::string withFileNames(std::string_view message) {
    std::string text(message);
    for (const auto& [chunk, file] : chunkFiles()) {
        const std::string id = chunkId(chunk);
        for (size_t at = text.find(id); at != std::string::npos; at = text.find(id, at)) {
            text.replace(at, id.size(), file);
            at += file.size();
        }
    }
    return text;
}

std::string userErrorText(const char* luaMessage) noexcept {
    try {
        // The user line is cut to a screenful anyway; a huge message is not copied whole.
        return withFileNames(std::string_view(luaMessage).substr(0, 2048));
    } catch (const std::bad_alloc&) {
        return {};  // No memory for the line: the user does not see it; the game goes on.
    }
}

void tellScriptError(const char* luaMessage) {
    const std::string text = userErrorText(luaMessage);
    if (text.empty()) return;
    tellUser("%s", text.c_str());
    ++latestError.serial;
    if (text == latestError.text) {
        ++latestError.times;
        return;
    }
    try {
        latestError.text = text;
        latestError.times = 1;
    } catch (const std::bad_alloc&) {
        latestError.text.clear();  // Nothing to show rather than the wrong count.
        latestError.times = 0;
    }
}

const LatestScriptError& latestScriptError() {
    return latestError;
}

void forgetLatestScriptError() {
    latestError = LatestScriptError{};
}

void setScriptTracebacks(bool on) {
    tracebacksOn = on;
}

bool scriptTracebacks() {
    return tracebacksOn;
}

void installTracebackHandler(lua_State* L) {
    if (lua_cpcall(L, storeHandler, nullptr) != 0) lua_pop(L, 1);
}

int pushTracebackHandler(lua_State* L) {
    if (!tracebacksOn) return 0;
    capturedTraceback[0] = '\0';
    lua_pushlightuserdata(L, &handlerKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return 0;
    }
    return lua_gettop(L);
}

int pcallNotingTraceback(lua_State* L, int argc, int results) {
    int handler = pushTracebackHandler(L);
    if (handler == 0) return lua_pcall(L, argc, results, 0);
    lua_insert(L, -(argc + 2));  // Below the function and its arguments.
    handler = lua_gettop(L) - argc - 1;
    const int status = lua_pcall(L, argc, results, handler);
    lua_remove(L, handler);
    return status;
}

void logLastTraceback() {
    if (!tracebacksOn || capturedTraceback[0] == '\0') return;
    try {
        const std::string text = withFileNames(capturedTraceback);
        emitLogRecord(LogRecord{LogKind::Error, LogRecord::Role::Detail, text});
    } catch (const std::bad_alloc&) {
    }
    capturedTraceback[0] = '\0';
}
