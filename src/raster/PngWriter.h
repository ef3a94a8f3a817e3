// Writes an RGB565 surface as an 8-bit RGB PNG, each channel widened by bit replication:
// encoded in memory, then written through the file-replace helper, so that a failure
// leaves no empty or cut file.
#pragma once

#include <string>

struct Surface;

// How hard the encoder works: Fast (one filter, zlib's fastest level) is what
// screenshots use; Small is libpng's defaults (every filter tried on every row, level
// 6), some tenths smaller and several times slower, kept to measure Fast against.
enum class PngEffort { Fast, Small };

// The PNG bytes of the surface; false when memory runs out.
bool encodePng(const Surface& surface, std::string& bytes, PngEffort effort = PngEffort::Fast);

// Encodes the surface and replaces the file at `path` with it.
bool writePng(const std::string& path, const Surface& surface);
