// Builds zem.dat archives: the ".lza" header, then per entry a 48-byte record and its
// stored bytes, back to back, so every recordLength is 48 plus the stored length and
// the end offset is the archive's length. Entries shrink through LZO1X-1 when it helps.
// Both writers share the step from an entry to its record and stored bytes.
#include "zempack/ArchiveWriter.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <limits>
#include <string_view>

#include "common/FileReplace.h"

namespace {

constexpr size_t kHeaderSize = 12;
constexpr size_t kRecordSize = 48;
constexpr size_t kMaxName = 31;

void putU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The LZO1X-1 stream of `content`, or an empty vector when it would not be smaller.
std::vector<uint8_t> compressIfSmaller(const std::vector<uint8_t>& content) {
    if (content.empty() || lzo_init() != LZO_E_OK) return {};
    std::vector<uint8_t> stream(content.size() + content.size() / 16 + 64 + 3);
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    lzo_uint length = stream.size();
    if (lzo1x_1_compress(content.data(), content.size(), stream.data(), &length, work.data()) !=
            LZO_E_OK ||
        length >= content.size())
        return {};
    stream.resize(length);
    return stream;
}

// Why `name` cannot name an entry; empty when it can.
std::string nameProblem(const std::string& name) {
    if (!name.empty() && name.size() <= kMaxName && name.find('\0') == std::string::npos) return {};
    return "entry name \"" + name + "\" must be 1 to 31 bytes without NUL (it has " +
           std::to_string(name.size()) + ")";
}

// An entry as the archive holds it: its 48-byte record and the bytes stored after it
// (the stream, or the content itself when `stream` is left empty).
struct StoredEntry {
    uint8_t record[kRecordSize] = {};
    std::vector<uint8_t> stream;
    const std::vector<uint8_t>* stored = nullptr;
};

// The stored form of `entry` in an archive of `archiveSize` bytes so far; false with
// `error` set when the archive would pass 4 GiB with it.
bool storeEntry(const ArchiveInput& entry, uint64_t archiveSize, StoredEntry& out,
                std::string& error) {
    constexpr uint64_t kLimit = std::numeric_limits<uint32_t>::max();
    out.stream = entry.compress ? compressIfSmaller(entry.content) : std::vector<uint8_t>{};
    const bool compressed = !out.stream.empty();
    out.stored = compressed ? &out.stream : &entry.content;
    if (entry.content.size() > kLimit || archiveSize + kRecordSize + out.stored->size() > kLimit) {
        error = "archive would exceed 4 GiB at entry \"" + entry.name + "\"";
        return false;
    }
    std::copy(entry.name.begin(), entry.name.end(), out.record);
    putU32(out.record + 32, static_cast<uint32_t>(out.stored->size()));
    putU32(out.record + 36, static_cast<uint32_t>(entry.content.size()));
    putU32(out.record + 40, static_cast<uint32_t>(kRecordSize + out.stored->size()));
    out.record[44] = compressed ? 1 : 0;
    return true;
}

std::vector<uint8_t> headerBytes(uint32_t count, uint32_t end) {
    std::vector<uint8_t> header = {'.', 'l', 'z', 'a', 0, 0, 0, 0, 0, 0, 0, 0};
    putU32(header.data() + 4, count);
    putU32(header.data() + 8, end);
    return header;
}

}  // namespace

bool buildArchive(const std::vector<ArchiveInput>& entries, std::vector<uint8_t>& out,
                  std::string& error) {
    for (const ArchiveInput& entry : entries) {
        error = nameProblem(entry.name);
        if (!error.empty()) return false;
    }
    if (entries.size() > std::numeric_limits<uint32_t>::max()) {
        error = "too many entries";
        return false;
    }
    std::vector<uint8_t> archive(kHeaderSize);
    for (const ArchiveInput& entry : entries) {
        StoredEntry stored;
        if (!storeEntry(entry, archive.size(), stored, error)) return false;
        archive.insert(archive.end(), stored.record, stored.record + kRecordSize);
        archive.insert(archive.end(), stored.stored->begin(), stored.stored->end());
    }
    const std::vector<uint8_t> header =
        headerBytes(static_cast<uint32_t>(entries.size()), static_cast<uint32_t>(archive.size()));
    std::copy(header.begin(), header.end(), archive.begin());
    out = std::move(archive);
    return true;
}

bool ArchiveFileWriter::begin() {
    const std::vector<uint8_t> header = headerBytes(0, 0);
    size_ = kHeaderSize;
    count_ = 0;
    return std::fwrite(header.data(), 1, header.size(), file_) == header.size();
}

bool ArchiveFileWriter::add(const ArchiveInput& entry, std::string& error) {
    error = nameProblem(entry.name);
    if (!error.empty()) return false;
    if (count_ == std::numeric_limits<uint32_t>::max()) {
        error = "too many entries";
        return false;
    }
    StoredEntry stored;
    if (!storeEntry(entry, size_, stored, error)) return false;
    const size_t length = stored.stored->size();
    if (std::fwrite(stored.record, 1, kRecordSize, file_) != kRecordSize ||
        (length > 0 && std::fwrite(stored.stored->data(), 1, length, file_) != length)) {
        error = "cannot write the archive";
        writeFailed_ = true;
        return false;
    }
    size_ += kRecordSize + length;
    ++count_;
    return true;
}

bool ArchiveFileWriter::finish() {
    const std::vector<uint8_t> header = headerBytes(count_, static_cast<uint32_t>(size_));
    return std::fflush(file_) == 0 && std::fseek(file_, 0, SEEK_SET) == 0 &&
           std::fwrite(header.data(), 1, header.size(), file_) == header.size() &&
           std::fflush(file_) == 0;
}

bool writeArchive(const std::string& path, const std::vector<ArchiveInput>& entries,
                  std::string& error) {
    std::vector<uint8_t> archive;
    if (!buildArchive(entries, archive, error)) return false;
    const std::string_view bytes(reinterpret_cast<const char*>(archive.data()), archive.size());
    if (!replaceFile(path, bytes)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
