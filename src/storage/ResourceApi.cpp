// Script functions of the current text resource: openres, getres, getresline and
// closeres, over the text-resource module.
#include <optional>
#include <string>
#include <string_view>

#include "binding/LuaArgs.h"
#include "binding/LuaBytes.h"
#include "binding/Report.h"
#include "binding/ScriptContext.h"
#include "binding/ScriptEntries.h"
#include "storage/ResourceText.h"

namespace {
ResourceText& resource() {
    return *scriptContext().resourceText;
}

// Positions and line numbers: fractions dropped; a negative one is out of range.
int64_t argPosition(lua_State* L, int index) {
    return toInt64(argNumber(L, index));
}
}  // namespace

int api::openres(lua_State* L) {
    // Line mode only with exactly two arguments: then any true value, 0 included.
    const bool lineMode = argCount(L) == 2 && argFlag(L, 2);
    const ArgText name = argText(L, 1);
    if (resource().open(name ? name.c_str() : nullptr, lineMode))
        lua_pushnumber(L, resource().size());
    else
        lua_pushboolean(L, 0);
    return 1;
}

// The range and line texts are copied out of the resource before any Lua allocation:
// a finaliser may close or replace the resource while the string is being made.
int api::getres(lua_State* L) {
    const bool whole = argCount(L) == 0;
    const int64_t first = whole ? 0 : argPosition(L, 1);
    const int64_t endArgument = whole ? 0 : argPosition(L, 2);
    const auto range = [&] {
        return resource().range(first, whole ? resource().size() : endArgument);
    };
    if (pushCopyOf(L, range)) return 1;
    const ResourceText& text = resource();
    reportPair(kReportError, "GETRES: RANGE ERROR %d - %d (TOT: %ld)",
               "ERR||GETRES: RANGE ERROR %d - %d (TOT: %ld)", toInt32(static_cast<double>(first)),
               toInt32(static_cast<double>(whole ? text.size() : endArgument)),
               static_cast<long>(text.size()));
    lua_pushboolean(L, 0);
    return 1;
}

int api::getresline(lua_State* L) {
    if (argCount(L) == 0) {
        lua_pushnumber(L, resource().lineCount());
        return 1;
    }
    const int64_t n = argPosition(L, 1);
    if (pushCopyOf(L, [n] { return resource().line(n); })) return 1;
    reportPair(kReportError, "GETRESLINE: RANGE ERROR %d - (TOT: %ld)",
               "ERR||GETRESLINE: RANGE ERROR %d - (TOT: %ld)", toInt32(static_cast<double>(n)),
               static_cast<long>(resource().lineCount()));
    lua_pushboolean(L, 0);
    return 1;
}

int api::closeres(lua_State* L) {
    lua_pushboolean(L, resource().clear());
    return 1;
}
