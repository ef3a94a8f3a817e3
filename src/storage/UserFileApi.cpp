// Script functions of the user data files: openfile, writefile, readfile, closefile,
// fileexists and deletefile, over the host's UserFileTable.
#include <cstring>
#include <string_view>

#include "script/LuaArgs.h"
#include "script/Report.h"
#include "script/ScriptFunction.h"
#include "script/ScriptHost.h"
#include "storage/UserFileTable.h"

namespace {
UserFileTable& files() {
    return *ScriptHost::current()->userFiles;
}

std::string_view nameOf(const ArgText& text) {
    return std::string_view(text.data, text.length);
}

// -1 when the file cannot be opened; a missing name opens nothing.
int openUserFile(const ArgText& name, const ArgText& mode) {
    const int descriptor = name ? files().open(nameOf(name), mode.c_str()) : -1;
    if (descriptor < 0)
        reportPair(kReportError, "OPENFILE - UNABLE TO OPEN FILE %s",
                   "ERR||OPENFILE - UNABLE TO OPEN FILE %s", name.c_str());
    return descriptor;
}

int openfile(lua_State* L) {
    const int descriptor = openUserFile(argText(L, 1), argText(L, 2));
    if (descriptor < 0)
        lua_pushboolean(L, 0);
    else
        lua_pushnumber(L, descriptor);
    return 1;
}

int closefile(lua_State* L) {
    const int32_t descriptor = argInt(L, 1);
    const bool closed = files().close(descriptor);
    if (!closed)
        reportPair(kReportError, "CLOSEFILE - UNABLE TO CLOSE FILE %d",
                   "ERR||CLOSEFILE - UNABLE TO CLOSE FILE %d", descriptor);
    lua_pushboolean(L, closed);
    return 1;
}

int readfile(lua_State* L) {
    const int32_t descriptor = argInt(L, 1);
    const int32_t count = argInt(L, 2);
    // A negative count reads nothing. The bytes stay in the table's buffer, so nothing
    // of ours is lost if the push below runs out of memory.
    const bool complete =
        count >= 0 && files().read(descriptor, static_cast<size_t>(count)) == count;
    if (!complete)
        lua_pushboolean(L, 0);
    else if (count == 0)
        lua_pushlstring(L, "", 0);
    else
        lua_pushlstring(L, files().readBuffer().data(), static_cast<size_t>(count));
    return 1;
}

int writefile(lua_State* L) {
    const int32_t descriptor = argInt(L, 1);
    const ArgText text = argText(L, 2);
    bool written = false;
    if (text) {
        // The text counts up to its first zero byte.
        const size_t length = std::strlen(text.data);
        written = files().write(descriptor, text.data, length) == static_cast<int64_t>(length);
    }
    lua_pushboolean(L, written);
    return 1;
}

int fileexists(lua_State* L) {
    const ArgText name = argText(L, 1);
    lua_pushboolean(L, name && UserFileTable::exists(nameOf(name)));
    return 1;
}

int deletefile(lua_State* L) {
    const ArgText name = argText(L, 1);
    lua_pushboolean(L, name && UserFileTable::remove(nameOf(name)));
    return 1;
}

constexpr ScriptFunction kFunctions[] = {
    {"openfile", openfile},   {"writefile", writefile},   {"readfile", readfile},
    {"closefile", closefile}, {"fileexists", fileexists}, {"deletefile", deletefile},
};
}  // namespace

std::span<const ScriptFunction> userFileFunctions() {
    return kFunctions;
}
