// Sectioned key=value settings files, read whole at open and written whole at close,
// optionally encoded with a one-byte key (each byte as three decimal digits).
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "storage/FileReplace.h"

class IniFile {
  public:
    // With `besideExecutable` the path is the executable directory plus `name`;
    // otherwise `name` is the full path.
    IniFile(const std::string& name, bool besideExecutable);
    virtual ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    void setEncodingKey(uint8_t key) { encodingKey_ = key; }
    uint8_t encodingKey() const { return encodingKey_; }
    const std::string& path() const { return path_; }
    bool isOpen() const { return open_; }
    // How a link at the path is treated: followed (the default), or, for the files of
    // the user folder, never read through and replaced itself on writing.
    void setLinkPolicy(LinkPolicy links) { links_ = links; }

    // Loads the file (a missing or unreadable file loads as empty).
    void open();
    // Writes the whole content back (also when unchanged) and empties it. The file is
    // replaced whole, so a crash or a failed write leaves the old one; false then.
    bool close();

    // Whether the key is stored in the section (with any value, the empty one too).
    bool has(const std::string& section, const std::string& key) const {
        return findEntry(section, key) != nullptr;
    }
    // The stored value, or the default; at most `maxLength` characters.
    std::string getString(const std::string& section, const std::string& key,
                          const char* defaultValue, size_t maxLength) const;
    long getNumber(const std::string& section, const std::string& key, long defaultValue) const;
    long getBool(const std::string& section, const std::string& key, long defaultValue) const;
    void setString(const std::string& section, const std::string& key, const std::string& value);
    void setNumber(const std::string& section, const std::string& key, long value);

    // Encoding and decoding of one text with a key (exposed for tests and tools).
    static std::string encode(const std::string& text, uint8_t key);
    // False when the text's length is not a multiple of 3.
    static bool decode(const std::string& text, uint8_t key, std::string& out);

  private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::list<Entry> entries;  // Newest first.
    };
    // Finds the section or creates it at the front.
    Section& sectionNamed(const std::string& name);
    // Replaces the key's value or creates the entry at the front.
    void store(Section& section, const std::string& key, const std::string& value);
    const Entry* findEntry(const std::string& section, const std::string& key) const;
    // Takes one line (a header or an entry line) into the content.
    void loadLine(const std::string& line, std::string& sectionName);

    std::string path_;
    bool pathUsable_ = true;  // False for a path that is too long: never read or written.
    bool open_ = false;
    uint8_t encodingKey_ = 0;
    LinkPolicy links_ = LinkPolicy::FollowLink;
    std::list<Section> sections_;  // Newest first.
};
