// The present kernels: rows of RGB565 pixels widened to opaque XRGB8888 for a 32-bit
// window image, each pixel written a whole number of times side by side (the window's
// scale). Their table follows the blit kernels' choice (RasterKernels.h), so ZEM_KERNEL
// and setKernelChoice() pick these as well.
#pragma once

#include <cstdint>

namespace raster::detail {

// One pixel widened: each channel spread over eight bits the way the renderer's texture
// upload spreads it (red and blue v * 255 / 31 rounded down; green nearly v * 255 / 63,
// reaching 254 at the top), so both ways of presenting show the same colours. The pad
// byte is 0xFF, so that a window image with an alpha channel stays opaque.
inline uint32_t widenPixel(uint16_t pixel) {
    const uint32_t r = pixel >> 11;
    const uint32_t g = (pixel >> 5) & 63;
    const uint32_t b = pixel & 31;
    const uint32_t r8 = (r << 3) + ((r * 29) >> 7);
    const uint32_t g8 = (g << 2) + ((g * 21 + 16) >> 9);
    const uint32_t b8 = (b << 3) + ((b * 29) >> 7);
    return 0xFF000000u | (r8 << 16) | (g8 << 8) | b8;
}

struct PresentKernels {
    // `count` pixels of `source` widened into `destination`, each `repeat` (>= 1) times
    // in a row: count * repeat pixels written.
    void (*widenRow)(uint32_t* destination, const uint16_t* source, int count, int repeat);
};

// The table of the blit kernels' choice (AVX-512 machines run the AVX2 one: the
// widening gains nothing from masked stores).
const PresentKernels& presentKernels();

// The tables themselves, defined only where the build has them.
const PresentKernels* referencePresentKernels();
const PresentKernels* sse2PresentKernels();
const PresentKernels* avx2PresentKernels();

}  // namespace raster::detail
