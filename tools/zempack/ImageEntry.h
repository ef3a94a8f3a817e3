// The archive's image entry: a 16-byte header (width, height, two unused words) and
// the RGB565 rows, each padded to a multiple of 4 bytes; and the RGBA-to-RGB565 step.
#pragma once

#include <cstdint>
#include <vector>

struct RgbaImage;

// The entry for a `width` x `height` picture given as tightly packed RGB565 pixels.
std::vector<uint8_t> encodeImageEntry(int width, int height, const uint16_t* pixels);

// RGB565 pixels of an RGBA picture: alpha below 128 gives `transparent`, other pixels
// keep their colour packed to 16 bits.
std::vector<uint16_t> rgbaToRgb565(const RgbaImage& image, uint16_t transparent);
