// The ten user data file descriptors of the script host, and the name of a user file:
// the name, ".zemff", in userdata/ of the data folder. Files are raw bytes, opened either
// for appending or for reading; descriptors are handed out lowest first. Every file is
// opened from the user folder's descriptor and never through a link, so no file outside
// it is read or written; a file with other names (hard links) is only read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// The longest full path of a user file or user settings file, in characters.
constexpr size_t kMaxUserPathLength = 254;

// A user file: its name in the user folder (name + ".zemff", escaped where the system
// cannot store it as it is) and its full path as the game named it.
struct UserFile {
    std::string name;
    std::string path;
};
// The user file of `name`. None when the name could reach outside the user folder (it
// holds '/', '\' or a zero byte, or is "." or "..") or when the full path would be longer
// than kMaxUserPathLength: such a name behaves like a file that cannot be opened.
std::optional<UserFile> userFile(std::string_view name);

class UserFileTable {
  public:
    static constexpr int kDescriptors = 10;
    // Results of read and write besides a byte count.
    static constexpr int64_t kBadDescriptor = -1;
    static constexpr int64_t kWrongDirection = -2;

    UserFileTable() = default;
    ~UserFileTable() { destroyAll(); }
    UserFileTable(const UserFileTable&) = delete;
    UserFileTable& operator=(const UserFileTable&) = delete;

    // Opens the user file `name` on the lowest free descriptor: for appending when the
    // mode is exactly "write" or "w", else for reading (a missing file is created empty
    // first). Logs the descriptor either way; -1 when no descriptor is free or the file
    // does not open (also when its name is a link, or, for appending, when the file has
    // other names). No name (null) opens nothing. A failure reports the pair that names
    // the file after it.
    int open(const char* nameData, size_t nameLength, const char* mode);
    // False for a descriptor outside 0 to 9 or not open, and for a file whose written
    // bytes did not all reach it (a write or the final flush failed); the descriptor is
    // free afterwards either way.
    // A failure reports the pair that names the descriptor.
    bool close(int descriptor);
    // Reads up to `count` bytes into `buffer`; returns how many, or one of the two error
    // results. The bytes read are consumed even when fewer than `count` arrive.
    int64_t read(int descriptor, char* buffer, size_t count);
    // Appends `count` bytes and hands them to the system at once, so that a full disk
    // shows here; returns how many were written (0 when the write failed: the file is then
    // cut back to where this write began), or an error result.
    int64_t write(int descriptor, const char* bytes, size_t count);

    // Whether the descriptor (0 to 9) has a file open.
    bool isOpen(int descriptor) const {
        return descriptor >= 0 && descriptor < kDescriptors &&
               descriptors_[static_cast<size_t>(descriptor)].open;
    }

    static bool exists(std::string_view name);
    // False also for a link (which stays) and for a file with other names.
    static bool remove(std::string_view name);

    // Closes every open file.
    void destroyAll();

  private:
    int openSlot(std::string_view name, const char* mode);
    bool closeSlot(int descriptor);
    struct Slot {
        bool open = false;
        bool reading = false;
        FILE* file = nullptr;  // When reading: buffered.
        int fd = -1;           // When appending: every write goes straight to the system.
        bool failed = false;   // A write failed since the open.
    };
    Slot* usable(int descriptor);

    std::array<Slot, kDescriptors> descriptors_{};
};
