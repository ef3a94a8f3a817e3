// A picture drawn into a 32-bit window image: its RGB565 pixels widened to opaque
// XRGB8888 and scaled to any size by nearest sampling at pixel centres, as a renderer's
// nearest-filtered copy samples it. Whole scales run on the present kernels
// (PresentKernels.h); a plain per-pixel twin is kept for tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/Surface.h"

// `width` × `height` 32-bit pixels at `pixels`, rows `stride` pixels apart.
struct WideImage {
    uint32_t* pixels = nullptr;
    ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
};

// The source pixel at the centre of pixel `position` of `length` scaled ones, on a side
// of `side` source pixels: floor((position + 1/2) * side / length).
inline int sampledPixel(int position, int length, int side) {
    return static_cast<int>((2 * static_cast<int64_t>(position) + 1) * side /
                            (2 * static_cast<int64_t>(length)));
}

// Fills `target` with `picture` scaled to its size. Each distinct row is widened once
// and copied where the scale repeats it.
void drawWidePicture(const Surface& picture, const WideImage& target);

// The same, one pixel at a time.
void drawWidePictureReference(const Surface& picture, const WideImage& target);
