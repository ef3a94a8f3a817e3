// Reading zem.dat: the header check, the walk along the record chain into an index of
// the first record of each name, and the LZO1X expansion of compressed entries. Every length read
// from the file is checked against the file's size before anything is allocated or read. The
// archive is opened from the game folder's descriptor, only as a regular file and never through a
// link.
#include "storage/ResourceArchive.h"

#include <fcntl.h>
#include <lzo/lzo1x.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "common/FolderFile.h"
#include "storage/DataFolder.h"
#include "storage/ExecutableDir.h"

namespace {

constexpr uint32_t kMagic = 0x617A6C2E;  // ".lza" read as a little-endian word.
constexpr uint32_t kHeaderSize = 12;
constexpr uint32_t kRecordSize = 48;
constexpr size_t kNameField = 32;
constexpr uint32_t kWindowSize = 4096;   // Bytes read at once while walking the records.
constexpr uint64_t kMaxExpansion = 256;  // More than the most an LZO1X stream byte can yield.

uint32_t readU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The record's name is the bytes up to its NUL; a field without a NUL names nothing,
// so it can match no key.
bool nameMatches(const uint8_t* field, const std::string& key) {
    const void* nul = std::memchr(field, 0, kNameField);
    if (!nul) return false;
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - field);
    return length == key.size() && std::memcmp(field, key.data(), length) == 0;
}

// What a record says about its stored bytes.
ArchiveRecord recordAt(uint64_t offset, const uint8_t* record) {
    ArchiveRecord found;
    found.offset = offset;
    found.packedSize = readU32(record + 32);
    found.size = readU32(record + 36);
    found.compressed = record[44] != 0;
    return found;
}

// The index of the archive read last, kept while its file stays the same.
struct IndexCache {
    std::mutex lock;
    std::weak_ptr<const Descriptor> folder;
    std::string name;
    std::shared_ptr<const ArchiveIndex> index;
};

IndexCache& indexCache() {
    static IndexCache cache;
    return cache;
}

// Why the last extraction of this thread found nothing; empty when the archive was read.
thread_local std::string lastReadFailure;

bool ensureLzo() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = lzo_init() == LZO_E_OK; });
    return ready;
}

// A buffer of `length` bytes (at least one, so that an empty entry still holds a
// pointer); nullptr when memory is not available.
uint8_t* allocateBytes(uint32_t length) {
    return static_cast<uint8_t*>(std::malloc(length == 0 ? 1 : length));
}

}  // namespace

bool ArchiveBlob::expand() {
    if (data_) return true;
    // An LZO1X stream yields at most 255 bytes per stored byte (a long match spends one
    // zero byte per 255 bytes of length), so a larger buffer would never be filled: the
    // bound keeps a tiny damaged record from asking for gigabytes, with the same result.
    const uint64_t mostPossible = static_cast<uint64_t>(packedSize_) * kMaxExpansion;
    size_t capacity = static_cast<size_t>(std::min<uint64_t>(size_, mostPossible));
    size_ = 0;
    if (!packedData_ || packedSize_ == 0 || capacity == 0 || !ensureLzo()) return false;
    uint8_t* out = allocateBytes(static_cast<uint32_t>(capacity));
    if (!out) return false;
    lzo_uint produced = capacity;
    const int result = lzo1x_decompress_safe(packedData_, packedSize_, out, &produced, nullptr);
    if (result != LZO_E_OK) {
        std::free(out);
        return false;
    }
    data_ = out;
    size_ = static_cast<uint32_t>(produced);
    ownsData_ = true;
    return true;
}

void ArchiveBlob::release() {
    if (ownsPacked_) std::free(packedData_);
    if (ownsData_) std::free(data_);
    packedData_ = nullptr;
    packedSize_ = 0;
    ownsPacked_ = false;
    data_ = nullptr;
    size_ = 0;
    ownsData_ = false;
}

bool ResourceArchive::open(const std::string& fileName) {
    close();
    failure_.clear();
    const SharedFolder folder = gameFolder();
    if (!folder) {
        failure_ = "the game folder " + executableDirectory() + " cannot be opened";
        return false;
    }
    FolderFile file = openInFolder(folder->get(), fileName, O_RDONLY);
    if (!file) {
        if (file.fault != FileFault::Missing) failure_ = fileName + " " + faultText(file);
        return false;
    }
    uint8_t header[kHeaderSize];
    FileStatus st;
    if (!fileStatus(file.fd.get(), st) || st.size < kHeaderSize ||
        ::readAt(file.fd.get(), header, kHeaderSize, 0) != static_cast<int64_t>(kHeaderSize) ||
        readU32(header) != kMagic) {
        failure_ = fileName + " is not a game archive";
        return false;
    }
    fd_ = file.fd.release();
    folder_ = folder;
    fileName_ = fileName;
    identity_ = FileIdentity::of(st);
    fileLength_ = st.size;
    entryCount_ = readU32(header + 4);
    endOffset_ = readU32(header + 8);
    isOpen_ = true;
    return true;
}

void ResourceArchive::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    isOpen_ = false;
    entryCount_ = 0;
    endOffset_ = 0;
    fileLength_ = 0;
    folder_.reset();
    index_.reset();
}

bool ResourceArchive::readAt(uint64_t offset, uint8_t* out, uint32_t length) {
    if (offset > fileLength_ || length > fileLength_ - offset) return false;  // Truncated.
    uint32_t done = 0;
    while (done < length) {
        const int64_t got = ::readAt(fd_, out + done, length - done, offset + done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            failure_ = "cannot read zem.dat: " +
                       (got < 0 ? systemReason(errno) : std::string("it became shorter"));
            return false;
        }
        done += static_cast<uint32_t>(got);
    }
    return true;
}

struct ResourceArchive::RecordWindow {
    uint8_t bytes[kWindowSize];
    uint64_t start = 0;
    uint32_t length = 0;
};

bool ResourceArchive::readRecord(RecordWindow& window, uint64_t offset, uint8_t* record) {
    if (offset >= window.start && offset - window.start + kRecordSize <= window.length) {
        std::memcpy(record, window.bytes + (offset - window.start), kRecordSize);
        return true;
    }
    if (offset > fileLength_ || kRecordSize > fileLength_ - offset) return false;  // Truncated.
    const auto length =
        static_cast<uint32_t>(std::min<uint64_t>(kWindowSize, fileLength_ - offset));
    const std::string before = failure_;
    if (!readAt(offset, window.bytes, length)) {
        // The bytes after the record may be what failed: the record alone decides.
        failure_ = before;
        window.length = 0;
        return readAt(offset, record, kRecordSize);
    }
    window.start = offset;
    window.length = length;
    std::memcpy(record, window.bytes, kRecordSize);
    return true;
}

void ResourceArchive::walk(uint64_t offset,
                           const std::function<bool(uint64_t, const uint8_t*)>& visit) {
    // Offsets are kept in 64 bits so that a huge recordLength cannot wrap the walk
    // back to an earlier record.
    auto window = std::make_unique<RecordWindow>();
    uint8_t record[kRecordSize];
    while (offset < endOffset_) {
        // A record that can't be read in full ends the walk: later names are not found.
        if (!readRecord(*window, offset, record) || !visit(offset, record)) return;
        const uint32_t recordLength = readU32(record + 40);
        // A length shorter than a record breaks the chain (0 would never advance).
        if (recordLength < kRecordSize) return;
        offset += recordLength;
    }
}

std::shared_ptr<const ArchiveIndex> ResourceArchive::indexedRecords() {
    IndexCache& cache = indexCache();
    {
        std::lock_guard<std::mutex> hold(cache.lock);
        if (cache.index && cache.name == fileName_ && cache.folder.lock() == folder_ &&
            cache.index->identity == identity_)
            return cache.index;
    }
    try {
        auto index = std::make_shared<ArchiveIndex>();
        index->identity = identity_;
        const std::string before = failure_;
        failure_.clear();
        walk(kHeaderSize, [&](uint64_t offset, const uint8_t* record) {
            const void* nul = std::memchr(record, 0, kNameField);
            if (!nul) return true;  // A name without its NUL names nothing.
            if (index->first.size() >= ArchiveIndex::kMaxNames) {
                index->resumeOffset = offset;
                return false;
            }
            try {
                const auto* name = reinterpret_cast<const char*>(record);
                index->first.try_emplace(std::string(name, static_cast<const char*>(nul)),
                                         recordAt(offset, record));
            } catch (const std::bad_alloc&) {
                index->resumeOffset = offset;
                return false;
            }
            return true;
        });
        index->walkFailure = failure_;
        failure_ = before;
        // A walk cut short by a failed read is not kept: the next game tries again.
        if (index->walkFailure.empty()) {
            std::lock_guard<std::mutex> hold(cache.lock);
            cache.folder = folder_;
            cache.name = fileName_;
            cache.index = index;
        }
        return index;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool ResourceArchive::find(const std::string& entryName, ArchiveBlob& blob) {
    if (!isOpen_ || entryCount_ == 0 || !blob.empty() || endOffset_ <= kHeaderSize) return false;
    // A record name holds at most 31 bytes, so a longer key can never match.
    if (entryName.size() >= kNameField) return false;
    if (!index_) index_ = indexedRecords();
    if (!index_) return findByWalk(kHeaderSize, entryName, blob);
    if (const ArchiveRecord* record = index_->lookup(entryName)) return readStored(*record, blob);
    if (!index_->walkFailure.empty()) {
        failure_ = index_->walkFailure;
        return false;
    }
    return index_->resumeOffset != 0 && findByWalk(index_->resumeOffset, entryName, blob);
}

bool ResourceArchive::findByWalk(uint64_t offset, const std::string& entryName, ArchiveBlob& blob) {
    bool found = false;
    walk(offset, [&](uint64_t at, const uint8_t* record) {
        if (!nameMatches(record, entryName)) return true;
        found = readStored(recordAt(at, record), blob);
        return false;
    });
    return found;
}

bool ResourceArchive::readStored(const ArchiveRecord& record, ArchiveBlob& blob) {
    const uint32_t stored = record.compressed ? record.packedSize : record.size;
    const uint64_t start = record.offset + kRecordSize;
    // Stored bytes that run past the end of the file make the entry not found, and
    // nothing is allocated for them.
    if (start > fileLength_ || stored > fileLength_ - start) return false;
    uint8_t* buffer = allocateBytes(stored);
    if (!buffer) return false;
    if (!readAt(start, buffer, stored)) {
        std::free(buffer);
        return false;
    }
    if (record.compressed) {
        blob.packedData_ = buffer;
        blob.packedSize_ = stored;
        blob.ownsPacked_ = true;
        blob.size_ = record.size;
    } else {
        blob.data_ = buffer;
        blob.size_ = stored;
        blob.ownsData_ = true;
        blob.packedSize_ = record.packedSize;
    }
    return true;
}

bool extractEntry(const std::string& entryName,
                  const std::function<void(const uint8_t* data, uint32_t size)>& consume,
                  const std::string& archiveName) {
    ResourceArchive archive;
    ArchiveBlob blob;
    if (!archive.open(archiveName) || !archive.find(entryName, blob)) {
        lastReadFailure = archive.failure();
        return false;
    }
    lastReadFailure.clear();
    blob.expand();  // A failed expansion leaves no bytes and length 0, which is handed on.
    consume(blob.data(), blob.size());
    blob.release();
    archive.close();
    return true;
}

std::optional<std::vector<uint8_t>> readEntry(const std::string& entryName,
                                              const std::string& archiveName) {
    std::vector<uint8_t> content;
    const bool extracted = extractEntry(
        entryName,
        [&](const uint8_t* data, uint32_t size) {
            if (data) content.assign(data, data + size);
        },
        archiveName);
    if (!extracted) return std::nullopt;
    return content;
}

const char* archiveReadFailure() {
    return lastReadFailure.empty() ? nullptr : lastReadFailure.c_str();
}

const char* missingEntryReason() {
    const char* failure = archiveReadFailure();
    return failure ? failure : "zem.dat has no such entry";
}
