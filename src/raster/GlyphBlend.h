// The blend of grey-level glyph coverage into RGB565, one pixel at a time: the formula
// the glyph kernels' lanes and the per-pixel glyph shader both follow.
#pragma once

#include <cstdint>

// Source over destination weighted by coverage v: 5-bit weight (v >> 3) for red and
// blue, 6-bit weight (v >> 2) for green, rounding toward negative infinity. Full
// coverage stops just short of the source (white over black gives 0xF7DE).
inline uint16_t glyphBlend(uint16_t source, uint16_t destination, uint8_t coverage) {
    const int32_t s = source, d = destination;
    const int32_t a5 = coverage >> 3, a6 = coverage >> 2;
    // Red and blue share one word: blue's result stays within bits 0-4 and red's
    // fraction within bits 6-10, so neither disturbs the other.
    const int32_t rb = (d & 0xF81F) + ((((s & 0xF81F) - (d & 0xF81F)) * a5) >> 5);
    const int32_t g = (d & 0x07E0) + ((((s & 0x07E0) - (d & 0x07E0)) * a6) >> 6);
    return static_cast<uint16_t>((rb & ~0x07E0) | (g & 0x07E0));
}
