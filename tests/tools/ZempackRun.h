// Shared by the archive tool's tests: running zempack in-process with its output
// captured, and reading the pixels of an image entry back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

ToolRun zempack(const std::vector<std::string>& args);

// The RGB565 words of an image entry with its width and height; the entry's length and
// zero row padding are checked as gtest expectations.
std::vector<uint16_t> entryPixels(const std::vector<uint8_t>& entry, int& width, int& height);

struct PackedEntry {
    std::string name;
    std::string content;  // Expanded.
    bool compressed = false;
};
// The entries of the archive file at `path` in file order (a gtest failure when it
// does not list).
std::vector<PackedEntry> archiveEntries(const std::string& path);

// Bytes as the text TempDir::write takes.
inline std::string fromBytes(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}
