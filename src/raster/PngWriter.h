// Writes an RGB565 surface as an 8-bit RGB PNG, each channel widened by bit replication:
// encoded in memory, then written through the file-replace helper, so that a failure
// leaves no empty or cut file.
#pragma once

#include <string>

struct Surface;

// The PNG bytes of the surface; false when memory runs out.
bool encodePng(const Surface& surface, std::string& bytes);

// Encodes the surface and replaces the file at `path` with it.
bool writePng(const std::string& path, const Surface& surface);
