// Builds image entries in tests: the 16-byte header (width, height, two zero words)
// and the pixels as rows padded to 4 bytes, little-endian.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// `pixel(x, y)` gives each pixel's RGB565 value; padding bytes are written as `padding`.
inline std::vector<uint8_t> imageEntry(int width, int height,
                                       const std::function<uint16_t(int, int)>& pixel,
                                       uint8_t padding = 0) {
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put32(static_cast<uint32_t>(width));
    put32(static_cast<uint32_t>(height));
    put32(0);
    put32(0);
    const int stride = (2 * width + 3) & ~3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint16_t v = pixel(x, y);
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        }
        for (int i = 2 * width; i < stride; ++i) out.push_back(padding);
    }
    return out;
}

inline std::vector<uint8_t> solidImageEntry(int width, int height, uint16_t colour) {
    return imageEntry(width, height, [colour](int, int) { return colour; });
}
