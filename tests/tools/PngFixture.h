// Small PNG files written with libpng for the tests: any colour type and bit depth,
// optional palette, tRNS chunk and interlacing, pixels given as raw PNG rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngFixture {
    int width = 0;
    int height = 0;
    int colourType = 0;  // PNG_COLOR_TYPE_*.
    int bitDepth = 8;
    std::vector<uint8_t> rows;          // Raw rows as PNG stores them (16-bit samples big-endian).
    std::vector<uint8_t> palette;       // R, G, B per palette entry.
    std::vector<uint8_t> paletteAlpha;  // tRNS for a palette image.
    int transparentGrey = -1;           // tRNS for a grey image.
    bool interlaced = false;
};

// The PNG file's bytes; empty when libpng refuses the description.
std::vector<uint8_t> encodePngFixture(const PngFixture& fixture);
