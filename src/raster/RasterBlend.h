// The blend formula on packed RGB565 values, as an inline function that every kernel
// file gets its own copy of (they are compiled for different processors, so no shared
// out-of-line copy may be picked by the linker).
#pragma once

#include <cstdint>

namespace raster::detail {
namespace {

// Red and blue move by (alpha >> 3) / 32 of the difference, green by (alpha >> 2) / 64,
// in signed arithmetic with arithmetic shifts. Only for alpha below 252.
inline uint16_t blendPixel(uint16_t source, uint16_t destination, int alpha) {
    const int32_t s = source, d = destination;
    const int32_t rb = (d & 0xF81F) + ((((s & 0xF81F) - (d & 0xF81F)) * (alpha >> 3)) >> 5);
    const int32_t g = (d & 0x07E0) + ((((s & 0x07E0) - (d & 0x07E0)) * (alpha >> 2)) >> 6);
    return static_cast<uint16_t>((rb & 0xF81F) | (g & 0x07E0));
}

}  // namespace
}  // namespace raster::detail
