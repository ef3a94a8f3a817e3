// Reading an archive for `zempack list` and `zempack extract`: its records along the
// chain, as the runtime walks them, and the content of one entry, from memory or from a
// file read where needed (so that a big archive is never held whole).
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

// An archive's bytes, read where asked.
class ArchiveSource {
  public:
    virtual ~ArchiveSource() = default;
    virtual uint64_t size() const = 0;
    // False when the bytes cannot be read (they are within size()).
    virtual bool read(uint64_t offset, size_t length, uint8_t* out) const = 0;
};

// An archive file opened for reading; valid() is false when it cannot be opened.
class ArchiveFile : public ArchiveSource {
  public:
    explicit ArchiveFile(const std::string& path);
    ~ArchiveFile() override;
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;
    bool valid() const { return fd_ >= 0; }
    uint64_t size() const override { return size_; }
    bool read(uint64_t offset, size_t length, uint8_t* out) const override;

  private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

bool listArchive(const ArchiveSource& archive, std::vector<ListedEntry>& entries,
                 std::string& error);
bool entryContent(const ArchiveSource& archive, const ListedEntry& entry,
                  std::vector<uint8_t>& content, std::string& error);

// The records before the end offset, in file order. False with `error` set when the
// header is wrong or a record or its bytes run past the end of the file.
bool listArchive(const std::vector<uint8_t>& archive, std::vector<ListedEntry>& entries,
                 std::string& error);

// The content of `entry` (expanded when compressed); false with `error` on a bad stream.
bool entryContent(const std::vector<uint8_t>& archive, const ListedEntry& entry,
                  std::vector<uint8_t>& content, std::string& error);
