// Reading zem.dat: the header check, the walk along the record chain to a named entry,
// and the LZO1X expansion of compressed entries. Every length read from the file is
// checked against the file's size before anything is allocated or read. The archive is
// opened from the game folder's descriptor, only as a regular file and never through a
// link.
#include "storage/ResourceArchive.h"

#include <fcntl.h>
#include <lzo/lzo1x.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "common/FolderFile.h"
#include "storage/DataFolder.h"
#include "storage/ExecutableDir.h"

namespace {

constexpr uint32_t kMagic = 0x617A6C2E;  // ".lza" read as a little-endian word.
constexpr uint32_t kHeaderSize = 12;
constexpr uint32_t kRecordSize = 48;
constexpr size_t kNameField = 32;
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
    struct stat st {};
    if (fstat(file.fd.get(), &st) != 0 || st.st_size < static_cast<off_t>(kHeaderSize) ||
        pread(file.fd.get(), header, kHeaderSize, 0) != static_cast<ssize_t>(kHeaderSize) ||
        readU32(header) != kMagic) {
        failure_ = fileName + " is not a game archive";
        return false;
    }
    fd_ = file.fd.release();
    fileLength_ = static_cast<uint64_t>(st.st_size);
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
}

bool ResourceArchive::readAt(uint64_t offset, uint8_t* out, uint32_t length) {
    if (offset > fileLength_ || length > fileLength_ - offset) return false;  // Truncated.
    uint32_t done = 0;
    while (done < length) {
        const ssize_t got =
            pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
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

bool ResourceArchive::find(const std::string& entryName, ArchiveBlob& blob) {
    if (!isOpen_ || entryCount_ == 0 || !blob.empty() || endOffset_ <= kHeaderSize) return false;
    // A record name holds at most 31 bytes, so a longer key can never match.
    if (entryName.size() >= kNameField) return false;

    // Offsets are kept in 64 bits so that a huge recordLength cannot wrap the walk
    // back to an earlier record.
    uint64_t offset = kHeaderSize;
    uint8_t record[kRecordSize];
    while (offset < endOffset_) {
        // A record that can't be read in full ends the walk: the entry is not found.
        if (!readAt(offset, record, kRecordSize)) return false;
        if (nameMatches(record, entryName)) return readStored(offset, record, blob);
        const uint32_t recordLength = readU32(record + 40);
        // A length shorter than a record breaks the chain (0 would never advance).
        if (recordLength < kRecordSize) return false;
        offset += recordLength;
    }
    return false;
}

bool ResourceArchive::readStored(uint64_t recordOffset, const uint8_t* record, ArchiveBlob& blob) {
    const uint32_t packedSize = readU32(record + 32);
    const uint32_t size = readU32(record + 36);
    const bool compressed = record[44] != 0;
    const uint32_t stored = compressed ? packedSize : size;
    const uint64_t start = recordOffset + kRecordSize;
    // Stored bytes that run past the end of the file make the entry not found, and
    // nothing is allocated for them.
    if (start > fileLength_ || stored > fileLength_ - start) return false;
    uint8_t* buffer = allocateBytes(stored);
    if (!buffer) return false;
    if (!readAt(start, buffer, stored)) {
        std::free(buffer);
        return false;
    }
    if (compressed) {
        blob.packedData_ = buffer;
        blob.packedSize_ = stored;
        blob.ownsPacked_ = true;
        blob.size_ = size;
    } else {
        blob.data_ = buffer;
        blob.size_ = stored;
        blob.ownsData_ = true;
        blob.packedSize_ = packedSize;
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
