// Builds zem.dat archives: the ".lza" header, then per entry a 48-byte record and its
// stored bytes, back to back, so every recordLength is 48 plus the stored length and
// the end offset is the archive's length. Entries shrink through LZO1X-1 when it helps.
#include "zempack/ArchiveWriter.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <limits>
#include <string_view>

#include "common/FileReplace.h"

namespace {

constexpr size_t kHeaderSize = 12;
constexpr size_t kRecordSize = 48;
// One less than the 32-byte name field, so a zero byte always ends the name.
constexpr size_t kMaxName = 31;

// Overwrites four bytes that must already exist, low byte first, matching readU32 in the listing.
void putU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The LZO1X-1 stream of `content`, or an empty vector when it would not be smaller.
std::vector<uint8_t> compressIfSmaller(const std::vector<uint8_t>& content) {
    if (content.empty() || lzo_init() != LZO_E_OK) return {};
    // LZO can make incompressible data longer, so the buffer has room for its worst case: 1000
    // bytes of content get 1000 + 62 + 64 + 3 = 1129.
    std::vector<uint8_t> stream(content.size() + content.size() / 16 + 64 + 3);
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    lzo_uint length = stream.size();
    // A stream of equal length also counts as no gain, and a compression failure just leaves the
    // entry plain.
    if (lzo1x_1_compress(content.data(), content.size(), stream.data(), &length, work.data()) !=
            LZO_E_OK ||
        length >= content.size())
        return {};
    stream.resize(length);
    return stream;
}

}  // namespace

bool buildArchive(const std::vector<ArchiveInput>& entries, std::vector<uint8_t>& out,
                  std::string& error) {
    // All names are checked before any content is compressed. A NUL inside a name would cut it
    // short for a reader that stops at the first one.
    for (const ArchiveInput& entry : entries) {
        if (entry.name.empty() || entry.name.size() > kMaxName ||
            entry.name.find('\0') != std::string::npos) {
            error = "entry name \"" + entry.name + "\" must be 1 to 31 bytes without NUL (it has " +
                    std::to_string(entry.name.size()) + ")";
            return false;
        }
    }
    std::vector<uint8_t> archive(kHeaderSize);
    archive[0] = '.';
    archive[1] = 'l';
    archive[2] = 'z';
    archive[3] = 'a';
    // Sizes and offsets are stored in 32 bits, so neither a content nor the whole archive may go
    // beyond this.
    constexpr size_t kLimit = std::numeric_limits<uint32_t>::max();
    for (const ArchiveInput& entry : entries) {
        const std::vector<uint8_t> stream =
            entry.compress ? compressIfSmaller(entry.content) : std::vector<uint8_t>{};
        const bool compressed = !stream.empty();
        const std::vector<uint8_t>& stored = compressed ? stream : entry.content;
        if (entry.content.size() > kLimit ||
            archive.size() + kRecordSize + stored.size() > kLimit) {
            error = "archive would exceed 4 GiB at entry \"" + entry.name + "\"";
            return false;
        }
        const size_t at = archive.size();
        // The new bytes are zero, which pads the name and fills the record's unused tail. The
        // position is kept as an index because growing the vector may move its data.
        archive.resize(at + kRecordSize);
        std::copy(entry.name.begin(), entry.name.end(),
                  archive.begin() + static_cast<std::ptrdiff_t>(at));
        // Content of 100 bytes packed to 60 gives 60 here, 100 at 36 and 108 at 40; a first record
        // at 12 then puts the next at 120.
        putU32(archive, at + 32, static_cast<uint32_t>(stored.size()));
        putU32(archive, at + 36, static_cast<uint32_t>(entry.content.size()));
        putU32(archive, at + 40, static_cast<uint32_t>(kRecordSize + stored.size()));
        archive[at + 44] = compressed ? 1 : 0;
        archive.insert(archive.end(), stored.begin(), stored.end());
    }
    if (entries.size() > kLimit) {
        error = "too many entries";
        return false;
    }
    // The header is filled last, when the end offset is known. With no entries it holds a count of
    // 0 and an end of 12.
    putU32(archive, 4, static_cast<uint32_t>(entries.size()));
    putU32(archive, 8, static_cast<uint32_t>(archive.size()));
    // The output is replaced only here, so a failed build leaves the caller's vector as it was.
    out = std::move(archive);
    return true;
}

bool writeArchive(const std::string& path, const std::vector<ArchiveInput>& entries,
                  std::string& error) {
    std::vector<uint8_t> archive;
    if (!buildArchive(entries, archive, error)) return false;
    // The view borrows the archive's bytes, which stay alive until the replacement is done.
    const std::string_view bytes(reinterpret_cast<const char*>(archive.data()), archive.size());
    if (!replaceFile(path, bytes)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
