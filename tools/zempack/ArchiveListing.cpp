// The tool's view of an archive, read from memory: header check, record walk up to the
// end offset, and LZO1X expansion of one entry.
#include "zempack/ArchiveListing.h"

#include <lzo/lzo1x.h>

#include <cstring>
#include <memory>
#include <new>

namespace {

// Works on a whole archive held in memory. listArchive steps from record to record by each one's
// own length field and fills ListedEntry values; entryContent then copies or expands the bytes
// such an entry points to. It does not check that range again, so the entry must come from
// listArchive on the same, unchanged buffer. When a walk fails midway, the entries found before
// that point stay in the list.
uint32_t readU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

bool listArchive(const std::vector<uint8_t>& archive, std::vector<ListedEntry>& entries,
                 std::string& error) {
    entries.clear();
    if (archive.size() < 12 || std::memcmp(archive.data(), ".lza", 4) != 0) {
        error = "not an archive (no .lza header)";
        return false;
    }
    const uint32_t entryCount = readU32(&archive[4]);
    const uint64_t endOffset = readU32(&archive[8]);
    if (entryCount == 0) return true;  // The runtime finds nothing in such an archive.
    // The end offset alone stops the walk; the entry count is tested only for zero. Offsets are
    // 64-bit, so adding 32-bit lengths cannot wrap past the size checks.
    for (uint64_t offset = 12; offset < endOffset;) {
        if (offset + 48 > archive.size()) {
            error = "record at offset " + std::to_string(offset) + " runs past the end of the file";
            return false;
        }
        const uint8_t* record = &archive[offset];
        ListedEntry entry;
        const void* nul = std::memchr(record, 0, 32);
        // A name that fills all 32 bytes has no NUL and is taken whole.
        const size_t nameLength =
            nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - record) : 32;
        entry.name.assign(reinterpret_cast<const char*>(record), nameLength);
        entry.size = readU32(record + 36);
        entry.compressed = record[44] != 0;
        entry.storedLength = entry.compressed ? readU32(record + 32) : entry.size;
        entry.storedOffset = offset + 48;
        if (entry.storedOffset + entry.storedLength > archive.size()) {
            error = "entry \"" + entry.name + "\" runs past the end of the file";
            return false;
        }
        const uint32_t recordLength = readU32(record + 40);
        // A shorter length would put the next record inside this one, and zero would loop forever.
        if (recordLength < 48) {
            error = "entry \"" + entry.name + "\" has a record length below 48";
            return false;
        }
        entries.push_back(entry);
        offset += recordLength;
    }
    return true;
}

bool entryContent(const std::vector<uint8_t>& archive, const ListedEntry& entry,
                  std::vector<uint8_t>& content, std::string& error) {
    const uint8_t* stored = archive.data() + entry.storedOffset;
    if (!entry.compressed) {
        content.assign(stored, stored + entry.storedLength);
        return true;
    }
    // Room for the recorded size, left uninitialised: a damaged record may claim
    // gigabytes that the stream never fills.
    std::unique_ptr<uint8_t[]> expanded(entry.size ? new (std::nothrow) uint8_t[entry.size]
                                                   : nullptr);
    // Goes in as the buffer's capacity and comes out as the bytes written, so the content may be
    // shorter than the recorded size.
    lzo_uint produced = entry.size;
    if (!expanded || entry.storedLength == 0 || lzo_init() != LZO_E_OK ||
        lzo1x_decompress_safe(stored, entry.storedLength, expanded.get(), &produced, nullptr) !=
            LZO_E_OK) {
        error = "entry \"" + entry.name + "\" does not expand";
        return false;
    }
    content.assign(expanded.get(), expanded.get() + produced);
    return true;
}
