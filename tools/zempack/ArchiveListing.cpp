// The tool's view of an archive, read from memory or a file: header check, record walk
// up to the end offset, and LZO1X expansion of one entry.
#include "zempack/ArchiveListing.h"

#include <fcntl.h>
#include <lzo/lzo1x.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstring>
#include <memory>
#include <new>

namespace {

// Assembles the value byte by byte, low byte first, so the result doesn't depend on the host's
// byte order or on alignment: 30 00 00 00 reads as 48.
uint32_t readU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Borrows the vector without copying it, so the vector must outlive the source; the overloads
// below build one only for the length of a single call.
class MemorySource : public ArchiveSource {
  public:
    explicit MemorySource(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    uint64_t size() const override { return bytes_.size(); }
    // Does no bounds check: the caller keeps offset and length within size(), as listArchive does
    // before each read. The zero-length guard keeps memcpy away from the null pointer an empty
    // vector may give.
    bool read(uint64_t offset, size_t length, uint8_t* out) const override {
        if (length > 0) std::memcpy(out, bytes_.data() + offset, length);
        return true;
    }

  private:
    const std::vector<uint8_t>& bytes_;
};

const char* const kUnreadable = "cannot read the file";

}  // namespace

// Only a regular file is kept open, since the walk relies on a fixed size and on reads at any
// offset. Anything else leaves fd_ at -1 and the size at 0.
ArchiveFile::ArchiveFile(const std::string& path) {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd_);
        fd_ = -1;
    }
    size_ = fd_ >= 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

ArchiveFile::~ArchiveFile() {
    if (fd_ >= 0) close(fd_);
}

// Reads at an absolute offset, so no file position is shared between calls. A short read continues
// where it stopped and an interrupted one is retried.
bool ArchiveFile::read(uint64_t offset, size_t length, uint8_t* out) const {
    size_t done = 0;
    while (done < length) {
        const ssize_t got =
            pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // Zero means the file ends before the requested range, for example because it shrank after
        // opening; going on would loop forever.
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool listArchive(const std::vector<uint8_t>& archive, std::vector<ListedEntry>& entries,
                 std::string& error) {
    return listArchive(MemorySource(archive), entries, error);
}

bool entryContent(const std::vector<uint8_t>& archive, const ListedEntry& entry,
                  std::vector<uint8_t>& content, std::string& error) {
    return entryContent(MemorySource(archive), entry, content, error);
}

bool listArchive(const ArchiveSource& archive, std::vector<ListedEntry>& entries,
                 std::string& error) {
    entries.clear();
    uint8_t header[12];
    // A source under 12 bytes skips this read, and the size test below then rejects it before the
    // unfilled header is looked at.
    if (archive.size() >= 12 && !archive.read(0, 12, header)) {
        error = kUnreadable;
        return false;
    }
    if (archive.size() < 12 || std::memcmp(header, ".lza", 4) != 0) {
        error = "not an archive (no .lza header)";
        return false;
    }
    const uint32_t entryCount = readU32(header + 4);
    const uint64_t endOffset = readU32(header + 8);
    if (entryCount == 0) return true;  // The runtime finds nothing in such an archive.
    // The end offset bounds the walk, not the entry count. Offsets are 64-bit while the fields
    // added to them are 32-bit, so the sums below cannot wrap.
    for (uint64_t offset = 12; offset < endOffset;) {
        if (offset + 48 > archive.size()) {
            error = "record at offset " + std::to_string(offset) + " runs past the end of the file";
            return false;
        }
        uint8_t record[48];
        if (!archive.read(offset, 48, record)) {
            error = kUnreadable;
            return false;
        }
        ListedEntry entry;
        const void* nul = std::memchr(record, 0, 32);
        // A name that fills all 32 bytes has no terminator and is taken whole.
        const size_t nameLength =
            nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - record) : 32;
        entry.name.assign(reinterpret_cast<const char*>(record), nameLength);
        entry.size = readU32(record + 36);
        entry.compressed = record[44] != 0;
        // For a plain entry the field at 32 is ignored and the content size tells how many bytes
        // are stored.
        entry.storedLength = entry.compressed ? readU32(record + 32) : entry.size;
        entry.storedOffset = offset + 48;
        if (entry.storedOffset + entry.storedLength > archive.size()) {
            error = "entry \"" + entry.name + "\" runs past the end of the file";
            return false;
        }
        const uint32_t recordLength = readU32(record + 40);
        // A length of 0 would keep the walk on the same record forever, and anything under 48
        // would start the next record inside this one.
        if (recordLength < 48) {
            error = "entry \"" + entry.name + "\" has a record length below 48";
            return false;
        }
        entries.push_back(entry);
        // The step follows the recorded length, not the stored length, so a gap between entries is
        // skipped. With a length of 108 the record at 12 leads to one at 120.
        offset += recordLength;
    }
    return true;
}

bool entryContent(const ArchiveSource& archive, const ListedEntry& entry,
                  std::vector<uint8_t>& content, std::string& error) {
    // For an entry from listArchive this allocation is bounded by the archive's size, because the
    // stored range was checked there.
    std::vector<uint8_t> storedBytes(entry.storedLength);
    if (!archive.read(entry.storedOffset, entry.storedLength, storedBytes.data())) {
        error = kUnreadable;
        return false;
    }
    if (!entry.compressed) {
        content = std::move(storedBytes);
        return true;
    }
    const uint8_t* stored = storedBytes.data();
    // Room for the recorded size, left uninitialised: a damaged record may claim
    // gigabytes that the stream never fills.
    std::unique_ptr<uint8_t[]> expanded(entry.size ? new (std::nothrow) uint8_t[entry.size]
                                                   : nullptr);
    // Goes in as the room available and comes back as the bytes written; the safe decompressor
    // fails rather than write past it.
    lzo_uint produced = entry.size;
    // A compressed entry with a recorded size of 0 has no buffer and is refused here, as is one
    // whose buffer cannot be allocated.
    if (!expanded || entry.storedLength == 0 || lzo_init() != LZO_E_OK ||
        lzo1x_decompress_safe(stored, entry.storedLength, expanded.get(), &produced, nullptr) !=
            LZO_E_OK) {
        error = "entry \"" + entry.name + "\" does not expand";
        return false;
    }
    // The content takes the length the stream really gave, which may be below the recorded size.
    content.assign(expanded.get(), expanded.get() + produced);
    return true;
}
