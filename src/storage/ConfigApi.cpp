// Script functions of the current settings file: openconfig, closeconfig and the four
// read and write functions. The config module does the work; texts are read as C
// strings see them, up to the first zero byte.
#include <optional>
#include <string_view>

#include "binding/LuaArgs.h"
#include "binding/ScriptContext.h"
#include "binding/ScriptEntries.h"
#include "storage/ConfigFile.h"

namespace {
ConfigFile& config() {
    return *scriptContext().config;
}
}  // namespace

int api::openconfig(lua_State* L) {
    const ArgText name = argText(L, 1);
    const bool hasKey = argCount(L) >= 2;
    // The low 8 bits of the unsigned conversion; a negative key wraps as two's
    // complement (-1 gives 255), and 0 leaves the file plain.
    const auto key = static_cast<uint8_t>(toUint32(argNumber(L, 2)) & 0xFF);
    const bool opened =
        config().open(name ? std::optional(std::string_view(name.data, name.length)) : std::nullopt,
                      hasKey ? std::optional(key) : std::nullopt);
    lua_pushboolean(L, opened);
    return 1;
}

// False when the file could not be written; the old file on disk is then unchanged.
int api::closeconfig(lua_State* L) {
    lua_pushboolean(L, config().close());
    return 1;
}

int api::writeconfignumber(lua_State* L) {
    const ArgText section = argText(L, 1), key = argText(L, 2);
    const int32_t value = argInt(L, 3);
    lua_pushboolean(L, config().writeNumber(section.c_str(), key.c_str(), value));
    return 1;
}

int api::writeconfigstring(lua_State* L) {
    const ArgText section = argText(L, 1), key = argText(L, 2), value = argText(L, 3);
    lua_pushboolean(L, config().writeString(section.c_str(), key.c_str(), value.c_str()));
    return 1;
}

int api::readconfignumber(lua_State* L) {
    const ArgText section = argText(L, 1), key = argText(L, 2);
    const int32_t defaultValue = argCount(L) >= 3 ? argInt(L, 3) : 0;
    const std::optional<long> value =
        config().readNumber(section.c_str(), key.c_str(), defaultValue);
    if (value)
        lua_pushnumber(L, static_cast<lua_Number>(*value));
    else
        lua_pushboolean(L, 0);
    return 1;
}

int api::readconfigstring(lua_State* L) {
    char text[ConfigFile::kMaxReadLength];
    const ArgText section = argText(L, 1), key = argText(L, 2);
    const ArgText defaultValue = argCount(L) >= 3 ? argText(L, 3) : ArgText{};
    const long length =
        config().readString(section.c_str(), key.c_str(), defaultValue.c_str(), text);
    if (length < 0)
        lua_pushboolean(L, 0);
    else
        lua_pushlstring(L, text, static_cast<size_t>(length));
    return 1;
}
