// RGB565 colour packing shared by the settings and the script functions, and its
// widening back to 8-bit channels for pictures shown or written.
#pragma once

#include <cstdint>

// ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3), low 16 bits. Blue is not masked,
// so a blue above 255 spills into green, as scripts have always seen it.
inline uint16_t packColour(int32_t red, int32_t green, int32_t blue) {
    const uint32_t value = ((static_cast<uint32_t>(red) & 0xF8u) << 8) |
                           ((static_cast<uint32_t>(green) & 0xFCu) << 3) |
                           (static_cast<uint32_t>(blue >> 3));
    return static_cast<uint16_t>(value);
}

// The 8-bit channels of an RGB565 colour, each widened by repeating its top bits, so
// that full scale stays full scale (31 and 63 become 255).
struct Rgb8 {
    uint8_t red, green, blue;
};
inline Rgb8 unpackColour(uint16_t colour) {
    const unsigned r = colour >> 11, g = (colour >> 5) & 0x3F, b = colour & 0x1F;
    return {static_cast<uint8_t>((r << 3) | (r >> 2)), static_cast<uint8_t>((g << 2) | (g >> 4)),
            static_cast<uint8_t>((b << 3) | (b >> 2))};
}
