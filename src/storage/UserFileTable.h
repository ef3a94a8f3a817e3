// The ten user data file descriptors of the script host, and the path of a user file:
// userdata/ beside the executable, the name, ".zemff". Files are raw bytes, opened
// either for appending or for reading; descriptors are handed out lowest first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // does not open.
    int open(std::string_view name, const char* mode);
    // False for a descriptor outside 0 to 9 or not open.
    bool close(int descriptor);
    // Reads up to `count` bytes into readBuffer(); returns how many, or one of the two
    // error results. The bytes read are consumed even when fewer than `count` arrive.
    int64_t read(int descriptor, size_t count);
    // Appends `count` bytes; returns how many were written, or an error result.
    int64_t write(int descriptor, const char* bytes, size_t count);
    // The bytes of the last read; they stay until the next read or the table's end.
    const std::vector<char>& readBuffer() const { return readBuffer_; }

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
    std::vector<char> readBuffer_;
};
