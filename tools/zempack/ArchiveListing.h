// Reading a whole archive file for `zempack list` and `zempack extract`: its records
// along the chain, as the runtime walks them, and the content of one entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ListedEntry {
    std::string name;
    uint32_t size = 0;          // Content length.
    uint32_t storedLength = 0;  // Bytes after the record: packed size, or size when plain.
    bool compressed = false;
    uint64_t storedOffset = 0;  // Where the stored bytes begin in the file.
};

// The records before the end offset, in file order. False with `error` set when the
// header is wrong or a record or its bytes run past the end of the file.
bool listArchive(const std::vector<uint8_t>& archive, std::vector<ListedEntry>& entries,
                 std::string& error);

// The content of `entry` (expanded when compressed); false with `error` on a bad stream.
bool entryContent(const std::vector<uint8_t>& archive, const ListedEntry& entry,
                  std::vector<uint8_t>& content, std::string& error);
