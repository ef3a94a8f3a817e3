// Sectioned key=value settings files, read whole at open and written whole at close,
// optionally encoded with a one-byte key (each byte as three decimal digits). A file is
// a name in an open folder, never reached through a link; sections and keys are found
// through hash indexes beside the ordered lists, so loading grows linearly.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/FileReplace.h"
#include "common/FolderFile.h"

class IniFile {
  public:
    // With `besideExecutable` the file is `name` in the game folder; otherwise `name` is
    // a full path, whose folder is opened as named.
    IniFile(const std::string& name, bool besideExecutable);
    // The file `name` of the open `folder`; `path` is its full path, as messages show it
    // and as its length limit counts it.
    IniFile(SharedFolder folder, const std::string& name, const std::string& path);
    virtual ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    void setEncodingKey(uint8_t key) { encodingKey_ = key; }
    const std::string& path() const { return path_; }
    bool isOpen() const { return open_; }
    // For the files of the user folder: a file with other names (hard links) is read
    // but never written.
    void refuseHardLinks() { hardLinks_ = HardLinks::Refuse; }

    // Loads the file (a missing or unreadable file loads as empty). A link or anything
    // else that is not a regular file at the name is told to the player and treated as
    // missing.
    void open();
    // Writes the whole content back (also when unchanged) and empties it. The file is
    // replaced whole, so a crash or a failed write leaves the old one; false then. A file
    // that was there but could not be read is never written over.
    bool close();
    // Empties the content without writing anything.
    void discard();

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
        // The entries by key; the views point into the list's nodes, which never move.
        std::unordered_map<std::string_view, Entry*> byKey;
    };
    // Finds the section or creates it at the front.
    Section& sectionNamed(const std::string& name);
    // Replaces the key's value or creates the entry at the front.
    void store(Section& section, const std::string& key, const std::string& value);
    const Entry* findEntry(const std::string& section, const std::string& key) const;
    // Takes one line (a header or an entry line) into the content.
    void loadLine(const std::string& line, std::string& sectionName);

    SharedFolder folder_;
    std::string name_;
    std::string path_;
    bool pathUsable_ = true;  // False for a path that is too long: never read or written.
    bool open_ = false;
    bool keepOnDisk_ = false;  // The file is there but was not read: never write over it.
    uint8_t encodingKey_ = 0;
    HardLinks hardLinks_ = HardLinks::Replace;
    std::list<Section> sections_;  // Newest first.
    std::unordered_map<std::string_view, Section*> sectionsByName_;
};
