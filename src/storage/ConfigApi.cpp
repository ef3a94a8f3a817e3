// Script functions of the current settings file: openconfig, closeconfig and the
// four read and write functions, over the IniFile. The file is either the
// runtime's own zem.ini (in the data folder, where start-up reads it) or a user settings
// file userdata/NAME.zemff, optionally encoded.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "binding/LuaArgs.h"
#include "binding/Report.h"
#include "binding/ScriptContext.h"
#include "binding/ScriptEntries.h"
#include "storage/DataFolder.h"
#include "storage/IniFile.h"
#include "storage/UserFileTable.h"

namespace {
std::unique_ptr<IniFile>& settings() {
    return *scriptContext().settingsFile;
}

constexpr size_t kMaxReadLength = 512;

bool isRuntimeSettingsName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "zem.ini";
}

// Closes (writes) the current file, then opens the named one. False, with no file
// current, when the name cannot make a user file (see userFile).
bool openSettings(const ArgText& name, bool hasKey, double key) {
    if (settings()) settings()->close();
    settings().reset();
    if (!name) return false;
    const std::string_view text(name.data, name.length);
    std::unique_ptr<IniFile> file;
    if (isRuntimeSettingsName(text)) {
        const SettingsLocation location = settingsLocation();  // A key is ignored here.
        file = std::make_unique<IniFile>(location.folder, location.name, location.path);
    } else {
        const std::optional<UserFile> user = userFile(text);
        if (!user) return false;
        file = std::make_unique<IniFile>(userFolder(true), user->name, user->path);
        file->refuseHardLinks();
        // The low 8 bits of the unsigned conversion; a negative key wraps as two's
        // complement (-1 gives 255), and 0 leaves the file plain.
        if (hasKey) file->setEncodingKey(static_cast<uint8_t>(toUint32(key) & 0xFF));
    }
    file->open();
    settings() = std::move(file);
    return true;
}

// Section, key and value texts as C strings see them: up to the first zero byte.
std::string textOf(const ArgText& text) {
    return std::string(text.c_str());
}

bool writeNumber(const ArgText& section, const ArgText& key, int32_t value) {
    if (!settings()) {
        reportPair(kReportError, "WRITECONFIGNUMBER: SETTINGS FILE NOT OPENED",
                   "ERR||WRITECONFIGNUMBER: SETTINGS FILE NOT OPENED");
        return false;
    }
    settings()->setNumber(textOf(section), textOf(key), value);
    return true;
}

bool writeString(const ArgText& section, const ArgText& key, const ArgText& value) {
    if (!settings()) {
        reportPair(kReportError, "WRITECONFIGSTRING: SETTINGS FILE NOT OPENED",
                   "ERR||WRITECONFIGSTRING: SETTINGS FILE NOT OPENED");
        return false;
    }
    settings()->setString(textOf(section), textOf(key), textOf(value));
    return true;
}

bool readNumber(const ArgText& section, const ArgText& key, int32_t defaultValue, long& out) {
    if (!settings()) {
        reportPair(kReportError, "READCONFIGNUMBER: SETTINGS FILE NOT OPENED",
                   "ERR||READCONFIGNUMBER: SETTINGS FILE NOT OPENED");
        return false;
    }
    out = settings()->getNumber(textOf(section), textOf(key), defaultValue);
    return true;
}

// Copies the text read into `out` (plain storage, so nothing of ours needs freeing if
// the push that follows runs out of memory); returns its length, or -1 with no file.
long readString(const ArgText& section, const ArgText& key, const ArgText& defaultValue,
                char (&out)[kMaxReadLength]) {
    if (!settings()) {
        reportPair(kReportError, "READCONFIGSTRING: SETTINGS FILE NOT OPENED",
                   "ERR||READCONFIGSTRING: SETTINGS FILE NOT OPENED");
        return -1;
    }
    const std::string defaultText = textOf(defaultValue);
    const std::string value =
        settings()->getString(textOf(section), textOf(key), defaultText.c_str(), kMaxReadLength);
    const size_t length = std::min(value.size(), kMaxReadLength);
    std::memcpy(out, value.data(), length);
    return static_cast<long>(length);
}
}  // namespace

int api::openconfig(lua_State* L) {
    const bool opened = openSettings(argText(L, 1), argCount(L) >= 2, argNumber(L, 2));
    lua_pushboolean(L, opened);
    return 1;
}

// False when the file could not be written; the old file on disk is then unchanged.
int api::closeconfig(lua_State* L) {
    const bool written = !settings() || settings()->close();
    settings().reset();
    lua_pushboolean(L, written);
    return 1;
}

int api::writeconfignumber(lua_State* L) {
    lua_pushboolean(L, writeNumber(argText(L, 1), argText(L, 2), argInt(L, 3)));
    return 1;
}

int api::writeconfigstring(lua_State* L) {
    lua_pushboolean(L, writeString(argText(L, 1), argText(L, 2), argText(L, 3)));
    return 1;
}

int api::readconfignumber(lua_State* L) {
    const int32_t defaultValue = argCount(L) >= 3 ? argInt(L, 3) : 0;
    long value = 0;
    if (readNumber(argText(L, 1), argText(L, 2), defaultValue, value))
        lua_pushnumber(L, static_cast<lua_Number>(value));
    else
        lua_pushboolean(L, 0);
    return 1;
}

int api::readconfigstring(lua_State* L) {
    char text[kMaxReadLength];
    const ArgText defaultValue = argCount(L) >= 3 ? argText(L, 3) : ArgText{};
    const long length = readString(argText(L, 1), argText(L, 2), defaultValue, text);
    if (length < 0)
        lua_pushboolean(L, 0);
    else
        lua_pushlstring(L, text, static_cast<size_t>(length));
    return 1;
}
