// Script functions of the user data files: openfile, writefile, readfile, closefile,
// fileexists and deletefile, over the user-file module.
#include <cstring>
#include <string_view>

#include "binding/LuaArgs.h"
#include "binding/LuaBytes.h"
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

}  // namespace

int api::openfile(lua_State* L) {
    const ArgText name = argText(L, 1), mode = argText(L, 2);
    const int descriptor = files().open(name.data, name.length, mode.c_str());
    if (descriptor < 0)
        lua_pushboolean(L, 0);
    else
        lua_pushnumber(L, descriptor);
    return 1;
}

int api::closefile(lua_State* L) {
    const int32_t descriptor = argInt(L, 1);
    lua_pushboolean(L, files().close(descriptor));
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
