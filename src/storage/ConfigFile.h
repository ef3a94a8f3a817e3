// The config module: the one settings file the config functions read and write, either
// the runtime's own zem.ini (in the data folder, where start-up reads it) or a user
// settings file userdata/NAME.zemff, optionally encoded. No Lua here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "storage/IniFile.h"

class ConfigFile {
  public:
    static constexpr size_t kMaxReadLength = 512;

    bool isOpen() const { return file_ != nullptr; }

    // Closes (writes) the current file, then opens the named one (none: no name). False,
    // with no file current, when the name cannot make a user file. `key` encodes a user
    // file (0 leaves it plain); zem.ini ignores it.
    bool open(std::optional<std::string_view> name, std::optional<uint8_t> key);
    // Writes and closes the current file; false when it could not be written (the old
    // file on disk is then unchanged). True without a file.
    bool close();
    // Drops the current file as its destructor leaves it.
    void reset() { file_.reset(); }

    // Section, key and value are C strings. Without a file each reports its pair and
    // answers false (or nothing, or -1).
    bool writeNumber(const char* section, const char* key, int32_t value);
    bool writeString(const char* section, const char* key, const char* value);
    std::optional<long> readNumber(const char* section, const char* key, int32_t defaultValue);
    // Copies the text read into `out` (plain storage, so nothing needs freeing if what
    // follows runs out of memory); its length, or -1 without a file.
    long readString(const char* section, const char* key, const char* defaultValue,
                    char (&out)[kMaxReadLength]);

  private:
    // The current file; null after "FUNCTION: SETTINGS FILE NOT OPENED" without one.
    IniFile* current(const char* function) const;

    std::unique_ptr<IniFile> file_;
};
