// Script functions of the user data files: openfile, writefile, readfile, closefile,
// fileexists and deletefile, over the UserFileTable.
#include <cstring>
#include <string_view>

#include "binding/LuaArgs.h"
#include "binding/LuaBytes.h"
#include "binding/Report.h"
#include "binding/ScriptContext.h"
#include "binding/ScriptEntries.h"
#include "storage/UserFileTable.h"

namespace {
UserFileTable& files() {
    return *scriptContext().userFiles;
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
}  // namespace

int api::openfile(lua_State* L) {
    const int descriptor = openUserFile(argText(L, 1), argText(L, 2));
    if (descriptor < 0)
        lua_pushboolean(L, 0);
    else
        lua_pushnumber(L, descriptor);
    return 1;
}

int api::closefile(lua_State* L) {
    const int32_t descriptor = argInt(L, 1);
    const bool closed = files().close(descriptor);
    if (!closed)
        reportPair(kReportError, "CLOSEFILE - UNABLE TO CLOSE FILE %d",
                   "ERR||CLOSEFILE - UNABLE TO CLOSE FILE %d", descriptor);
    lua_pushboolean(L, closed);
    return 1;
}

int api::readfile(lua_State* L) {
    const int32_t descriptor = argInt(L, 1);
    const int32_t count = argInt(L, 2);
    // A negative count reads nothing. The descriptor is looked up for every piece, since
    // a finaliser may close it while the string is being made.
    const bool complete =
        count >= 0 &&
        pushExactRead(L, static_cast<size_t>(count), [descriptor](char* buffer, size_t n) {
            return files().read(descriptor, buffer, n);
        });
    if (!complete) lua_pushboolean(L, 0);
    return 1;
}

int api::writefile(lua_State* L) {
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

int api::fileexists(lua_State* L) {
    const ArgText name = argText(L, 1);
    lua_pushboolean(L, name && UserFileTable::exists(nameOf(name)));
    return 1;
}

int api::deletefile(lua_State* L) {
    const ArgText name = argText(L, 1);
    lua_pushboolean(L, name && UserFileTable::remove(nameOf(name)));
    return 1;
}
