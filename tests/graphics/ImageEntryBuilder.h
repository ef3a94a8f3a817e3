// Builds image entries in tests from a pixel function, through the archive tool's own
// encoder (16-byte header, rows padded to 4 bytes).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "zempack/ImageEntry.h"

// `pixel(x, y)` gives each pixel's RGB565 value.
inline std::vector<uint8_t> imageEntry(int width, int height,
                                       const std::function<uint16_t(int, int)>& pixel) {
    std::vector<uint16_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(pixel(x, y));
    return encodeImageEntry(width, height, pixels.data());
}

inline std::vector<uint8_t> solidImageEntry(int width, int height, uint16_t colour) {
    return imageEntry(width, height, [colour](int, int) { return colour; });
}
