// zem.ini's start-up values read the way the runtime has always read them, with one
// "zem:" warning for a value its key cannot take, naming what is used instead. The
// file itself is only read, so its rewrite at start-up stays as it was.
#pragma once

#include <string>

class IniFile;

class SettingsReader {
  public:
    explicit SettingsReader(const IniFile& ini) : ini_(ini) {}

    // A whole number. A value with no number at the start gives the default; one with
    // something after its number (30.5, 60fps) gives that number; both are told.
    long number(const char* section, const char* key, long defaultValue) const;
    // "1" or "0"; any other value gives the default, and is told.
    bool flag(const char* section, const char* key, bool defaultValue) const;
    // Any text, at most `maxLength` characters; the default when the key is absent.
    std::string text(const char* section, const char* key, const char* defaultValue,
                     size_t maxLength) const;

  private:
    const IniFile& ini_;
};
