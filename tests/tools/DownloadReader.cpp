// Independent readers of the two download formats, written from the formats' layouts
// rather than from the writers, with zlib inflating.
#include "tools/DownloadReader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>

#include "zemexport/DownloadArchive.h"

namespace {
// Inflates `data`; windowBits -15 for raw deflate, 15 + 32 for a gzip stream.
bool inflateAll(const std::string& data, int windowBits, std::string& out) {
    // The zeroed stream leaves zlib's allocator fields null, which makes inflateInit2 use its
    // default allocators.
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    char buffer[65536];
    int result = Z_OK;
    // Any result but Z_OK ends the loop. Input that is cut off makes inflate return Z_BUF_ERROR
    // once it can get no further, so a truncated archive fails instead of looping for ever.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        // What is left of avail_out tells how much of the buffer was filled: 100000 inflated bytes
        // arrive as 65536 and then 34464.
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    // Bytes left over after the end of the stream count as a failure too, so nothing may be
    // appended to it.
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole;
}

// A tar number may fill its field with no closing NUL, so strnlen bounds the copy before strtoull
// sees it. "0000644" gives 420, and an empty field gives 0.
unsigned long long octal(const char* field, size_t width) {
    return std::strtoull(std::string(field, strnlen(field, width)).c_str(), nullptr, 8);
}

// Low byte first: the bytes 50 4b read as 0x4b50. The casts keep bytes from 0x80 up from being
// sign-extended. There is no range check here, so at + 1 must lie inside the string.
uint32_t get16(const std::string& s, size_t at) {
    return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8;
}
uint32_t get32(const std::string& s, size_t at) {
    return get16(s, at) | get16(s, at + 2) << 16;
}
}  // namespace

std::vector<ReadEntry> readTarGz(const std::string& archive) {
    std::vector<ReadEntry> entries;
    std::string tar;
    if (!inflateAll(archive, 15 + 32, tar)) {
        ADD_FAILURE() << "not a whole gzip stream";
        return entries;
    }
    size_t at = 0;
    while (at + 512 <= tar.size()) {
        const char* h = tar.data() + at;
        if (h[0] == 0) break;  // The end blocks.
        unsigned sum = 0;
        // The checksum field, bytes 148 to 155, is summed as eight spaces, since the sum cannot
        // include itself.
        for (size_t i = 0; i < 512; ++i)
            sum += i >= 148 && i < 156 ? ' ' : static_cast<unsigned char>(h[i]);
        EXPECT_EQ(octal(h + 148, 8), sum) << "checksum at " << at;
        // The length is given so that the NUL after "ustar" is compared as well.
        EXPECT_EQ(std::string(h + 257, 6), std::string("ustar\0", 6));
        EXPECT_EQ(octal(h + 136, 12), static_cast<unsigned long long>(kDownloadTime));
        ReadEntry entry;
        const std::string prefix(h + 345, strnlen(h + 345, 155));
        entry.path = (prefix.empty() ? "" : prefix + "/") + std::string(h, strnlen(h, 100));
        entry.mode = static_cast<unsigned>(octal(h + 100, 8));
        const size_t size = octal(h + 124, 12);
        // The path cannot be empty here, because a header whose first byte is 0 has already ended
        // the loop, so back() has a character to read.
        EXPECT_EQ(h[156], entry.path.back() == '/' ? '5' : '0') << entry.path;
        // Checked before substr, which would shorten the entry without complaint.
        if (at + 512 + size > tar.size()) {
            ADD_FAILURE() << entry.path << " runs past the end";
            break;
        }
        entry.bytes = tar.substr(at + 512, size);
        // Contents are padded to whole 512-byte blocks: a size of 700 takes 1024 bytes, so the
        // next header is 1536 further on, and an empty entry takes its header alone.
        at += 512 + (size + 511) / 512 * 512;
        entries.push_back(std::move(entry));
    }
    EXPECT_GE(tar.size(), at + 1024) << "no end blocks";
    return entries;
}

std::vector<ReadEntry> readZip(const std::string& archive) {
    std::vector<ReadEntry> entries;
    // The end record is looked for only in the last 22 bytes, so an archive with a trailing
    // comment is reported as having none.
    if (archive.size() < 22 || get32(archive, archive.size() - 22) != 0x06054b50) {
        ADD_FAILURE() << "no end record";
        return entries;
    }
    const size_t end = archive.size() - 22;
    const uint32_t count = get16(archive, end + 10);
    size_t at = get32(archive, end + 16);
    for (uint32_t i = 0; i < count; ++i) {
        if (at + 46 > archive.size() || get32(archive, at) != 0x02014b50) {
            ADD_FAILURE() << "bad central record " << i;
            break;
        }
        ReadEntry entry;
        const uint32_t method = get16(archive, at + 10), crc = get32(archive, at + 16),
                       packed = get32(archive, at + 20), size = get32(archive, at + 24),
                       nameLength = get16(archive, at + 28), local = get32(archive, at + 42);
        entry.path = archive.substr(at + 46, nameLength);
        // The upper half of the external attributes holds the Unix mode, and the mask drops the
        // file type: 0100755 becomes 0755.
        entry.mode = (get32(archive, at + 38) >> 16) & 07777;
        // The name, the extra field and the comment vary in length, so all three are added to
        // reach the next central record.
        at += 46 + nameLength + get16(archive, at + 30) + get16(archive, at + 32);
        if (local + 30 > archive.size() || get32(archive, local) != 0x04034b50 ||
            get32(archive, local + 14) != crc ||
            archive.substr(local + 30, nameLength) != entry.path) {
            ADD_FAILURE() << entry.path << ": the local header does not match";
            break;
        }
        // The local extra field has a length of its own, which may differ from the central one, so
        // it is read from the local header to find where the data starts.
        const std::string stored =
            archive.substr(local + 30 + nameLength + get16(archive, local + 28), packed);
        if (method == 8) {
            EXPECT_TRUE(inflateAll(stored, -15, entry.bytes)) << entry.path;
        } else {
            EXPECT_EQ(method, 0u) << entry.path;
            entry.bytes = stored;
        }
        EXPECT_EQ(entry.bytes.size(), size) << entry.path;
        // The CRC is of the unpacked bytes, so it also checks what inflateAll produced.
        EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(entry.bytes.data()),
                        static_cast<uInt>(entry.bytes.size())),
                  crc)
            << entry.path;
        entries.push_back(std::move(entry));
    }
    return entries;
}
