// The script function include: loads a further script from zem.dat and runs it at
// once in the same Lua state, unless the settings' ignore list names it. In the sandbox
// a precompiled script is refused.
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "binding/LuaArgs.h"
#include "binding/Report.h"
#include "binding/ScriptContext.h"
#include "binding/ScriptEntries.h"
#include "common/UserMessage.h"
#include "script/LuaLibraries.h"
#include "script/PrecompiledChunks.h"
#include "script/ScriptErrors.h"
#include "storage/ResourceArchive.h"

namespace {
// The entry's name: ".zem" is added unless the name holds it already (case-sensitive).
std::string scriptFileName(const char* name) {
    std::string fileName(name);
    if (fileName.find(".zem") == std::string::npos) fileName += ".zem";
    return fileName;
}

std::string upperCased(const std::string& text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool ignored(const std::string& chunkName) {
    const std::string* list = scriptContext().ignoreIncludeList;
    return list && list->find("||" + chunkName + "||") != std::string::npos;
}

// Lua's error message at the top of the stack, read without converting it: a
// conversion could run out of memory outside any protected call.
const char* errorMessage(lua_State* L) {
    return lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(error object is not a string)";
}

// Compiles the chunk; the bytes are freed before it runs, so a deep chain of nested
// includes holds no script text. Touches Lua only through protected calls.
bool includeScript(lua_State* L, const ArgText& name) {
    if (!name) {
        reportPair(kReportError, "UNABLE TO INCLUDE %s", "ERR||UNABLE TO INCLUDE %s", "");
        return false;
    }
    const std::string fileName = scriptFileName(name.c_str());
    const std::string chunkName = upperCased(fileName);
    if (ignored(chunkName)) return true;

    int status = 0;
    {
        const std::optional<std::vector<uint8_t>> bytes = readEntry(fileName);
        if (!bytes) {
            reportPair(kReportError, "UNABLE TO INCLUDE %s", "ERR||UNABLE TO INCLUDE %s",
                       fileName.c_str());
            tellUser("cannot include %s: %s", fileName.c_str(), missingEntryReason());
            return false;
        }
        rememberChunkFile(chunkName, fileName);
        const char* text = bytes->empty() ? "" : reinterpret_cast<const char*>(bytes->data());
        if (!scriptContext().libraries->unsafe && isPrecompiledChunk(text, bytes->size())) {
            // Told here, without Lua: nothing of it reaches the Lua stack.
            const std::string why = precompiledRefusal(fileName.c_str());
            reportPair(kReportError, "SCRIPT %s NOT LOADED! %s", "ERR||SCRIPT %s NOT LOADED! %s",
                       fileName.c_str(), why.c_str());
            tellUser("%s", why.c_str());
            return false;
        }
        status = luaL_loadbuffer(L, text, bytes->size(), chunkName.c_str());
    }
    if (status == 0) status = pcallNotingTraceback(L, 0, 0);
    if (status != 0) {
        reportPair(kReportError, "SCRIPT %s NOT LOADED! %s", "ERR||SCRIPT %s NOT LOADED! %s",
                   fileName.c_str(), errorMessage(L));
        logLastTraceback();
        tellScriptError(errorMessage(L));
        lua_pop(L, 1);
        return false;
    }
    reportPair(kReportMilestone, "SCRIPT %s LOADED!", "INF||SCRIPT %s LOADED!", fileName.c_str());
    return true;
}
}  // namespace

int api::include(lua_State* L) {
    const bool done = includeScript(L, argText(L, 1));
    lua_pushboolean(L, done);
    return 1;
}
