// The config module's operations, with the pair each one reports without a file.
#include "storage/ConfigFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "binding/Report.h"
#include "storage/DataFolder.h"
#include "storage/UserFileTable.h"

namespace {
// Keeps at most one settings file current and passes the script's reads and writes to it. Opening
// first closes the previous file, then picks the runtime's settings or a user file by name,
// ignoring case, so "ZEM.INI" is the runtime's. Each read or write fetches the file through
// current(), which reports the calling function's name when there is none.
bool isRuntimeSettingsName(std::string_view name) {
    std::string lower(name);
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // above 127 would be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "zem.ini";
}
}  // namespace

bool ConfigFile::open(std::optional<std::string_view> name, std::optional<uint8_t> key) {
    // Done before the name is looked at, so a missing or unusable name also leaves no file
    // current.
    if (file_) file_->close();
    file_.reset();
    if (!name) return false;
    std::unique_ptr<IniFile> file;
    if (isRuntimeSettingsName(*name)) {
        const SettingsLocation location = settingsLocation();
        file = std::make_unique<IniFile>(location.folder, location.name, location.path);
    } else {
        const std::optional<UserFile> user = userFile(*name);
        if (!user) return false;
        file = std::make_unique<IniFile>(userFolder(true), user->name, user->path);
        file->refuseHardLinks();
        if (key) file->setEncodingKey(*key);
    }
    // The file becomes current whatever this call finds, so a true result says only that the name
    // was usable.
    file->open();
    file_ = std::move(file);
    return true;
}

bool ConfigFile::close() {
    // The file is dropped even when writing fails, so a second close() finds none and returns
    // true.
    const bool written = !file_ || file_->close();
    file_.reset();
    return written;
}

IniFile* ConfigFile::current(const char* function) const {
    if (!file_)
        reportPair(kReportError, "%s: SETTINGS FILE NOT OPENED",
                   "ERR||%s: SETTINGS FILE NOT OPENED", function);
    return file_.get();
}

bool ConfigFile::writeNumber(const char* section, const char* key, int32_t value) {
    IniFile* file = current("WRITECONFIGNUMBER");
    if (!file) return false;
    file->setNumber(section, key, value);
    return true;
}

bool ConfigFile::writeString(const char* section, const char* key, const char* value) {
    IniFile* file = current("WRITECONFIGSTRING");
    if (!file) return false;
    file->setString(section, key, value);
    return true;
}

std::optional<long> ConfigFile::readNumber(const char* section, const char* key,
                                           int32_t defaultValue) {
    IniFile* file = current("READCONFIGNUMBER");
    if (!file) return std::nullopt;
    return file->getNumber(section, key, defaultValue);
}

long ConfigFile::readString(const char* section, const char* key, const char* defaultValue,
                            char (&out)[kMaxReadLength]) {
    IniFile* file = current("READCONFIGSTRING");
    if (!file) return -1;
    const std::string value = file->getString(section, key, defaultValue, kMaxReadLength);
    // Bounds the copy to the caller's buffer: 600 bytes would be cut to 512. No zero byte is
    // added, so the caller must go by the returned length, where 0 is an empty value and -1 means
    // no file.
    const size_t length = std::min(value.size(), kMaxReadLength);
    std::memcpy(out, value.data(), length);
    return static_cast<long>(length);
}
