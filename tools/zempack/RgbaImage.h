// The picture every decoder of the archive tool produces: 8-bit RGBA pixels, rows top
// first, and the size limit they share with the runtime's surfaces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // R, G, B, A per pixel; rows top first, no padding.
    // What was missing when only a part of the file decoded ("cut short: ..."); empty
    // for a whole picture.
    std::string warning;
};

// True when `width` x `height` is a picture the decoders take: exactly the sizes the
// runtime makes surfaces of (both sides 1 to 2^20, at most 2^28 pixels or so), so that
// no image entry is written that the runtime would refuse; checked before a decoder
// allocates.
bool pictureSizeAllowed(int64_t width, int64_t height);
// Why a size is not allowed, with the limit it passes.
std::string pictureSizeRefusal(int64_t width, int64_t height);

// Sizes `image` for `width` x `height` pixels, all zero (transparent black). False,
// leaving it unchanged, when the size is not allowed or the memory is not there.
bool allocateRgba(RgbaImage& image, int64_t width, int64_t height);
