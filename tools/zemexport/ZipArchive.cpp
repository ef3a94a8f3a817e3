// The zip of a download: each file deflated when that makes it smaller (else stored),
// UTF-8 names, Unix modes in the external attributes, one fixed date, then the central
// folder and its end record. No zip64: a download stays far below 4 GiB.
#include <zlib.h>

#include <cstdint>

#include "zemexport/Deflate.h"
#include "zemexport/DownloadArchive.h"

namespace {
// 2020-01-01 00:00 in the MS-DOS fields.
constexpr uint16_t kDosTime = 0;
constexpr uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
constexpr uint16_t kUtf8Names = 0x0800;

void put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

struct Written {
    uint32_t crc, packed, size, offset, mode;
    uint16_t method;
};

// The fields the local header and the central record share.
void putCommon(std::string& out, const Written& w, const std::string& path) {
    put16(out, kUtf8Names);
    put16(out, w.method);
    put16(out, kDosTime);
    put16(out, kDosDate);
    put32(out, w.crc);
    put32(out, w.packed);
    put32(out, w.size);
    put16(out, static_cast<uint32_t>(path.size()));
    put16(out, 0);  // No extra field.
}
}  // namespace

bool buildZip(const std::vector<DownloadEntry>& entries, std::string& out, std::string& error) {
    out.clear();
    std::string central;
    for (const DownloadEntry& entry : entries) {
        if (entry.path.empty() || entry.path.size() > 0xFFFF || entry.bytes.size() > 0x7FFFFFFF ||
            out.size() > 0x7FFFFFFF) {
            error = "the entry " + entry.path + " does not fit a zip archive";
            return false;
        }
        const bool folder = entry.path.back() == '/';
        std::string packed;
        if (!folder && !deflateWhole(entry.bytes, DeflateWrapper::Raw, 9, packed)) {
            error = "cannot compress " + entry.path;
            return false;
        }
        const bool deflated = !folder && packed.size() < entry.bytes.size();
        const std::string& stored = deflated ? packed : entry.bytes;
        Written w{};
        w.crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.bytes.data()),
                                            static_cast<uInt>(entry.bytes.size())));
        w.packed = static_cast<uint32_t>(stored.size());
        w.size = static_cast<uint32_t>(entry.bytes.size());
        w.offset = static_cast<uint32_t>(out.size());
        w.mode = folder ? 040755 : entry.executable ? 0100755 : 0100644;
        w.method = deflated ? 8 : 0;

        put32(out, 0x04034b50);
        put16(out, 20);  // Version needed: 2.0, deflate.
        putCommon(out, w, entry.path);
        out += entry.path;
        out += stored;

        put32(central, 0x02014b50);
        put16(central, (3 << 8) | 20);  // Made on Unix, so the modes below count.
        put16(central, 20);
        putCommon(central, w, entry.path);
        put16(central, 0);  // No comment.
        put16(central, 0);  // Disk 0.
        put16(central, 0);  // No internal attributes.
        put32(central, (w.mode << 16) | (folder ? 0x10 : 0));
        put32(central, w.offset);
        central += entry.path;
    }
    if (entries.size() > 0xFFFF || out.size() + central.size() > 0xFFFFFFFFu) {
        error = "too much for a zip archive";
        return false;
    }
    const uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(entries.size()));
    put16(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return true;
}
