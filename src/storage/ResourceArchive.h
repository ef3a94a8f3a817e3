// The packed resource archive zem.dat: a 12-byte header (".lza", entry count, end
// offset) and a chain of 48-byte entry records, each followed by its stored bytes,
// stored plain or as an LZO1X stream. Nothing here writes an archive.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/FolderFile.h"
#include "storage/ArchiveIndex.h"

// One entry in memory: the stored bytes, and after `expand` the content.
class ArchiveBlob {
  public:
    ArchiveBlob() = default;
    ~ArchiveBlob() { release(); }
    ArchiveBlob(const ArchiveBlob&) = delete;
    ArchiveBlob& operator=(const ArchiveBlob&) = delete;

    // Makes data()/size() hold the content; true when there is content afterwards.
    bool expand();
    const uint8_t* data() const { return data_; }
    uint32_t size() const { return size_; }
    void release();
    bool empty() const { return packedData_ == nullptr && data_ == nullptr; }

  private:
    friend class ResourceArchive;
    uint8_t* packedData_ = nullptr;
    uint32_t packedSize_ = 0;
    bool ownsPacked_ = false;
    uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
    bool ownsData_ = false;
};

class ResourceArchive {
  public:
    ResourceArchive() = default;
    ~ResourceArchive() { close(); }
    ResourceArchive(const ResourceArchive&) = delete;
    ResourceArchive& operator=(const ResourceArchive&) = delete;

    // Opens `fileName` in the game folder and checks the header. A link or anything
    // else that is not a regular file is not opened.
    bool open(const std::string& fileName);
    void close();
    // Finds the first record named `entryName` (byte for byte) and reads its stored
    // bytes into `blob`, which must be empty. The first lookup walks the record chain
    // into an index that later archives opened on the same, unchanged file reuse.
    bool find(const std::string& entryName, ArchiveBlob& blob);
    bool isOpen() const { return isOpen_; }
    // What kept the archive from being read, as a line for the player ("zem.dat is a
    // symbolic link, which ...", "cannot read zem.dat: ..."); empty when it was read, or
    // when there is no such file.
    const std::string& failure() const { return failure_; }

  private:
    // Reads `length` bytes at `offset`; false when they are not all in the file.
    bool readAt(uint64_t offset, uint8_t* out, uint32_t length);
    // Reads the record at `offset` into `record`, through `window` (bytes read ahead,
    // so that records close together cost one read); false when it is not all there.
    struct RecordWindow;
    bool readRecord(RecordWindow& window, uint64_t offset, uint8_t* record);
    // Walks the record chain from `offset`, handing each record read in full to `visit`
    // until it answers false or the chain ends.
    void walk(uint64_t offset, const std::function<bool(uint64_t, const uint8_t*)>& visit);
    // The index of this file: the one kept from an earlier walk of it, else a new walk.
    // Null when memory ran out.
    std::shared_ptr<const ArchiveIndex> indexedRecords();
    // Walks from `offset` to the first record named `entryName`: for names past the
    // records the index holds.
    bool findByWalk(uint64_t offset, const std::string& entryName, ArchiveBlob& blob);
    // Fills `blob` with the stored bytes of `record`.
    bool readStored(const ArchiveRecord& record, ArchiveBlob& blob);

    uint32_t entryCount_ = 0;
    uint32_t endOffset_ = 0;
    bool isOpen_ = false;
    int fd_ = -1;
    uint64_t fileLength_ = 0;
    std::string failure_;
    SharedFolder folder_;
    std::string fileName_;
    FileIdentity identity_;
    std::shared_ptr<const ArchiveIndex> index_;
};

// The one extraction sequence every loader uses: open the archive, find the entry,
// expand it, hand its bytes to `consume`, release, close. Returns false (without calling
// `consume`) when the archive does not open or lacks the entry. A failed expansion still
// calls `consume`, with no bytes (nullptr, 0).
bool extractEntry(const std::string& entryName,
                  const std::function<void(const uint8_t* data, uint32_t size)>& consume,
                  const std::string& archiveName = "zem.dat");

// extractEntry that copies the content out; nullopt when the entry cannot be extracted
// (a failed expansion gives an empty vector, as it gives no bytes to other consumers).
std::optional<std::vector<uint8_t>> readEntry(const std::string& entryName,
                                              const std::string& archiveName = "zem.dat");

// What kept the last extraction of this thread from reading the archive (see
// ResourceArchive::failure), or null when the archive was read or is not there.
const char* archiveReadFailure();
// The reason the last extraction of this thread gave nothing, for the player: the
// archive read failure, else "zem.dat has no such entry".
const char* missingEntryReason();
