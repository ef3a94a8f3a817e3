// Builds zem.dat archives: entries in the given order, each stored plain or as an
// LZO1X-1 stream when that makes it smaller. Used by zempack and by the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ArchiveInput {
    std::string name;  // At most 31 bytes.
    std::vector<uint8_t> content;
    bool compress = true;  // Compressed only when the stream is smaller.
};

// False (with `error` set) when a name is empty or longer than 31 bytes.
bool buildArchive(const std::vector<ArchiveInput>& entries, std::vector<uint8_t>& out,
                  std::string& error);
// Writes the archive to `path` through the one file replacement: a failure leaves the
// file that was there.
bool writeArchive(const std::string& path, const std::vector<ArchiveInput>& entries,
                  std::string& error);
