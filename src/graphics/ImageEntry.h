// The image entry format of the archive: a 16-byte little-endian header (width,
// height, two unread words) followed by the surface memory, rows padded to 4 bytes.
// Also the rule that turns a script's image name into the entry name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "raster/Surface.h"

inline constexpr size_t kImageEntryHeaderSize = 16;

// Builds a surface from an entry. The payload is copied as one block of at most
// stride x height bytes; a shorter payload leaves the rest of the surface zeroed. Null
// when the entry is shorter than its header or the surface cannot be created (a side
// not positive, a size that overflows or cannot be allocated). No colour key is set.
std::unique_ptr<Surface> decodeImageEntry(const uint8_t* data, size_t size);
// The bytes the surface of an entry takes (Surface::memoryBytesFor of its header's size),
// known before any is allocated; 0 when no surface can be made from it.
size_t imageEntryMemoryBytes(const uint8_t* data, size_t size);

// The entry name for a script's image name: a name ending in ".png" or ".jpg" (any
// case) gets "img" in place of its extension, one ending in ".img" stays, anything else
// gets ".img" appended.
std::string imageEntryName(const std::string& name);
