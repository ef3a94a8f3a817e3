// RGB565 colour packing shared by the settings and the script functions.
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
