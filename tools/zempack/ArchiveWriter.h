// Builds zem.dat archives: entries in the given order, each stored plain or as an
// LZO1X-1 stream when that makes it smaller, either whole in memory (for the tests) or
// entry by entry into a file, holding one entry at a time.
#pragma once

#include <cstdint>
#include <cstdio>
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

// Writes an archive into an open file from its start, an entry at a time: the same bytes
// buildArchive gives for the same entries.
class ArchiveFileWriter {
  public:
    explicit ArchiveFileWriter(std::FILE* file) : file_(file) {}
    // The header, with its count and end offset filled in by finish.
    bool begin();
    // Appends the entry's record and stored bytes; false with `error` set when the name
    // is bad or the archive would exceed 4 GiB (nothing written then), or when a write
    // fails.
    bool add(const ArchiveInput& entry, std::string& error);
    // Writes the entry count and end offset into the header and flushes.
    bool finish();
    uint32_t entryCount() const { return count_; }
    // Whether add failed on a write, rather than on what it was given.
    bool writeFailed() const { return writeFailed_; }

  private:
    std::FILE* file_;
    bool writeFailed_ = false;
    uint64_t size_ = 0;
    uint32_t count_ = 0;
};
