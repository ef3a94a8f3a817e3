// The PNG file around an 8-bit RGB picture's zlib stream: the signature, the header
// chunk, the stream in image-data chunks and the end chunk, each chunk with its CRC.
#pragma once

#include <cstdint>
#include <string>

// Appends `value` as four bytes, most significant first, as PNG and zlib store numbers.
void appendBigEndian(std::string& out, uint32_t value);

// Appends the PNG file of a width x height 8-bit RGB picture, not interlaced, whose
// filtered rows `zlibStream` holds, to `out`.
void appendPngFile(uint32_t width, uint32_t height, const std::string& zlibStream,
                   std::string& out);
