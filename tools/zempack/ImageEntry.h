// The archive's image entry: a 16-byte header (width, height, two unused words) and
// the RGB565 rows, each padded to a multiple of 4 bytes; and the RGBA-to-RGB565 step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct RgbaImage;

// The entry for a `width` x `height` picture given as tightly packed RGB565 pixels.
std::vector<uint8_t> encodeImageEntry(int width, int height, const uint16_t* pixels);

// How see-through pixels are written: the key colour stands in for alpha below 128, and
// an opaque pixel whose colour packs to the key would vanish too unless it is moved.
struct KeyColour {
    uint16_t transparent = 0;
    bool keepOpaque = false;  // Move such pixels one green step off the key.
};

// RGB565 pixels of an RGBA picture: alpha below 128 gives the key colour, other pixels
// keep their colour packed to 16 bits. `keyedOpaque` counts the opaque pixels that pack
// to the key (moved when `keepOpaque`).
std::vector<uint16_t> rgbaToRgb565(const RgbaImage& image, const KeyColour& key,
                                   size_t& keyedOpaque);

// The RGB565 colour nearest to `key` that is not `key`: one step up in green (the
// finest channel), or down when green is full.
uint16_t nearestOtherColour(uint16_t key);
