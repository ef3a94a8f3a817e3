// The ten user data file descriptors of the script host, and the path of a user file:
// userdata/ beside the executable, the name, ".zemff". Files are raw bytes, opened
// either for appending or for reading; descriptors are handed out lowest first. A link
// in the user folder is never followed, so no file outside it is read or written.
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

// The full path of the user file `name` (userdata/ + name + ".zemff"). None when the
// name could reach outside the user folder (it holds '/', '\' or a zero byte, or is "."
// or "..") or when the path would be longer than kMaxUserPathLength: such a name
// behaves like a file that cannot be opened.
std::optional<std::string> userFilePath(std::string_view name);

// Creates the user folder when it is missing; a failure is left to the file opens.
void makeUserDataDirectory();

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
    // does not open (also when its name is a link).
    int open(std::string_view name, const char* mode);
    // False for a descriptor outside 0 to 9 or not open, and for a file whose written
    // bytes did not all reach it (a write or the final flush failed); the descriptor is
    // free afterwards either way.
    bool close(int descriptor);
    // Reads up to `count` bytes into `buffer`; returns how many, or one of the two error
    // results. The bytes read are consumed even when fewer than `count` arrive.
    int64_t read(int descriptor, char* buffer, size_t count);
    // Appends `count` bytes and hands them to the system at once, so that a full disk
    // shows here; returns how many were written (0 when the write failed), or an error
    // result.
    int64_t write(int descriptor, const char* bytes, size_t count);

    // Whether the descriptor (0 to 9) has a file open.
    bool isOpen(int descriptor) const {
        return descriptor >= 0 && descriptor < kDescriptors &&
               descriptors_[static_cast<size_t>(descriptor)].open;
    }

    static bool exists(std::string_view name);
    static bool remove(std::string_view name);

    // Closes every open file.
    void destroyAll();

  private:
    struct Descriptor {
        bool open = false;
        FILE* file = nullptr;
        bool reading = false;
    };
    Descriptor* usable(int descriptor);

    std::array<Descriptor, kDescriptors> descriptors_{};
};
