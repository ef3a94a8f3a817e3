// The blit kernels: whole rectangles of keyed or blended copies, blended fills, rotated
// sampling and glyph coverage, each in one call. A table of them is chosen once from the
// processor's features (plain C++, SSE2, AVX2, AVX-512BW/VL on 256-bit registers);
// the ZEM_KERNEL environment variable or setKernelChoice() forces any entry.
#pragma once

#include <cstddef>
#include <cstdint>

namespace raster::detail {

// `width` x `height` pixels: rows of `destination` and `source` `destinationStride`
// and `sourceStride` pixels apart. The rectangles lie inside their surfaces.
struct Block {
    uint16_t* destination = nullptr;
    ptrdiff_t destinationStride = 0;
    const uint16_t* source = nullptr;
    ptrdiff_t sourceStride = 0;
    int width = 0;
    int height = 0;
};

// A rotated blit cut to its destination: rows y0 .. y1 - 1 and columns x0 .. x1 - 1 of
// the target. Destination pixel (x0 + j, y0 + i) samples the image at 1/2048-pixel
// coordinates u = u0 + uRow i + du j, v = v0 + vRow i + dv j; only those with
// 0 <= u <= uHigh and 0 <= v <= vHigh (inside the image) are drawn, at (u >> 11, v >> 11).
// The image is at most kMaxRotatedSide pixels on each side, so that every coordinate
// inside it fits 32 bits.
struct Rotated {
    uint16_t* destination = nullptr;  // Pixel (x0, y0).
    ptrdiff_t destinationStride = 0;
    const uint16_t* image = nullptr;
    ptrdiff_t imageStride = 0;
    int width = 0;   // x1 - x0.
    int height = 0;  // y1 - y0.
    int64_t u0 = 0, v0 = 0, uRow = 0, vRow = 0, du = 0, dv = 0;
    int64_t uHigh = 0, vHigh = 0;
};
constexpr int kMaxRotatedSide = 1 << 19;

// Glyph coverage to blend: `rows` rows of `count` pixels (a multiple of eight) of
// `destination`, `pitch` pixels apart, each pixel moved towards the colour by the
// coverage byte beside it (rows `stride` bytes apart), as glyphBlend() does.
struct GlyphBlock {
    uint16_t* destination = nullptr;
    ptrdiff_t pitch = 0;
    const uint8_t* coverage = nullptr;
    ptrdiff_t stride = 0;
    int rows = 0;
    size_t count = 0;
};

// How the kernels write: `key` < 0 copies every pixel, else pixels equal to it are
// skipped; `alpha` >= 252 writes the source, below that blends (4 .. 251; smaller
// alphas change nothing and never reach a kernel).
struct Kernels {
    void (*blit)(const Block& block, int32_t key, int alpha);
    void (*fill)(uint16_t* destination, ptrdiff_t stride, int width, int height, uint16_t colour,
                 int alpha);
    void (*rotate)(const Rotated& job, int32_t key, int alpha);
    void (*glyph)(const GlyphBlock& block, uint16_t colour);
};

// The plain walks over a block's and a rotated blit's pixels: `write(destination,
// source)` for each source pixel that is not the key. The plain kernels and the
// per-pixel hook use them.
template <class Write>
void eachBlockPixel(const Block& b, int32_t key, Write write) {
    for (int y = 0; y < b.height; ++y) {
        uint16_t* d = b.destination + y * b.destinationStride;
        const uint16_t* s = b.source + y * b.sourceStride;
        for (int x = 0; x < b.width; ++x) {
            if (s[x] != key) write(d[x], s[x]);
        }
    }
}

template <class Write>
void eachRotatedPixel(const Rotated& job, int32_t key, Write write) {
    for (int y = 0; y < job.height; ++y) {
        uint16_t* d = job.destination + y * job.destinationStride;
        for (int x = 0; x < job.width; ++x) {
            const int64_t u = job.u0 + job.uRow * y + job.du * x;
            const int64_t v = job.v0 + job.vRow * y + job.dv * x;
            if (u < 0 || v < 0 || u > job.uHigh || v > job.vHigh) continue;
            const uint16_t s = job.image[(v >> 11) * job.imageStride + (u >> 11)];
            if (s != key) write(d[x], s);
        }
    }
}

enum class KernelChoice { kReference, kSse2, kAvx2, kAvx512 };
constexpr KernelChoice kAllKernelChoices[] = {KernelChoice::kReference, KernelChoice::kSse2,
                                              KernelChoice::kAvx2, KernelChoice::kAvx512};

// The table in use: the best one this machine runs, unless ZEM_KERNEL (reference, sse2,
// avx2 or avx512) or setKernelChoice() asked for another.
const Kernels& kernels();
KernelChoice kernelChoice();
// "reference", "sse2", "avx2", "avx512".
const char* kernelName(KernelChoice choice);
// Whether this build has the kernels and this processor can run them.
bool kernelRunnable(KernelChoice choice);
// Makes `choice` the table in use; false (and no change) when it is not runnable.
bool setKernelChoice(KernelChoice choice);

// The tables themselves, defined only where the build has them.
const Kernels* referenceKernels();
const Kernels* sse2Kernels();
const Kernels* avx2Kernels();
const Kernels* avx512Kernels();

}  // namespace raster::detail
