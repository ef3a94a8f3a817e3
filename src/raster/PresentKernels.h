// The present kernels: rows of RGB565 pixels widened to opaque XRGB8888 for a 32-bit
// window image, each pixel written a whole number of times side by side (the window's
// scale). Their table follows the blit kernels' choice (RasterKernels.h), so ZEM_KERNEL
// and setKernelChoice() pick these as well.
#pragma once

#include <cstdint>

namespace raster::detail {

// Internal linkage: the kernel files built for wider processors use these too, and their
// copies must never stand in for the baseline's.
namespace {

// A 5-bit and a 6-bit channel spread over eight bits the way the renderer's texture upload
// spreads them (v * 255 / 31 rounded down; nearly v * 255 / 63, reaching 254 at the top),
// so that both ways of presenting show the same colours. On plain integers and on
// vectors of 16-bit lanes alike: no step needs more than 16 bits.
template <class T>
T spreadFive(T v) {
    return (v << 3) + ((v * 29) >> 7);
}
template <class T>
T spreadSix(T v) {
    return (v << 2) + ((v * 21 + 16) >> 9);
}

// One pixel widened. The pad byte is 0xFF, so that a window image with an alpha channel
// stays opaque.
inline uint32_t widenPixel(uint16_t pixel) {
    const uint32_t r = spreadFive<uint32_t>(pixel >> 11);
    const uint32_t g = spreadSix<uint32_t>((pixel >> 5) & 63);
    const uint32_t b = spreadFive<uint32_t>(pixel & 31);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace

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
