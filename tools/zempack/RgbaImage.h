// The picture every decoder of the archive tool produces: 8-bit RGBA pixels, rows top
// first, and the size limit they share.
#pragma once

#include <cstdint>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // R, G, B, A per pixel; rows top first, no padding.
};

// True when `width` x `height` is a picture the decoders take: both sides positive
// and at most 2^28 pixels in all (1 GiB of RGBA, and the largest surface the runtime
// makes), checked before a decoder allocates.
bool pictureSizeAllowed(int64_t width, int64_t height);

// Sizes `image` for `width` x `height` pixels, all zero (transparent black). False,
// leaving it unchanged, when the size is not allowed or the memory is not there.
bool allocateRgba(RgbaImage& image, int64_t width, int64_t height);
