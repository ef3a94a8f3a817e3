// Writes the PNG chunks by hand around an image-data stream deflated elsewhere
// (PngDeflate.cpp); zlib computes each chunk's CRC.
#include "raster/PngContainer.h"

#include <zlib.h>

#include <algorithm>

namespace {
// Image data goes in chunks of at most this many bytes, as common writers use.
constexpr size_t kDataChunkBytes = size_t{1} << 20;

// One chunk: its length, type, data and the CRC of type and data.
void appendChunk(std::string& out, const char type[4], const char* data, size_t size) {
    appendBigEndian(out, static_cast<uint32_t>(size));
    const size_t typeAt = out.size();
    out.append(type, 4);
    out.append(data, size);
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(out.data() + typeAt), static_cast<uInt>(size + 4));
    appendBigEndian(out, static_cast<uint32_t>(crc));
}
}  // namespace

void appendBigEndian(std::string& out, uint32_t value) {
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes, 4);
}

void appendPngFile(uint32_t width, uint32_t height, const std::string& zlibStream,
                   std::string& out) {
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    const size_t dataChunks = (zlibStream.size() + kDataChunkBytes - 1) / kDataChunkBytes;
    out.reserve(out.size() + sizeof kSignature + 25 + zlibStream.size() + 12 * dataChunks + 12);
    out.append(kSignature, sizeof kSignature);

    std::string header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    // 8 bits a channel, colour type 2 (RGB), deflate, adaptive filtering, no interlace.
    header.append({'\x08', '\x02', '\x00', '\x00', '\x00'});
    appendChunk(out, "IHDR", header.data(), header.size());

    for (size_t at = 0; at < zlibStream.size(); at += kDataChunkBytes) {
        appendChunk(out, "IDAT", zlibStream.data() + at,
                    std::min(kDataChunkBytes, zlibStream.size() - at));
    }
    appendChunk(out, "IEND", "", 0);
}
