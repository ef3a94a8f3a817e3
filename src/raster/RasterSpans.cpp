// The spans every raster path ends in: fills and keyed copies in each ink. Copies and
// blends go to the blit kernels (RasterKernels.h); the per-pixel hook runs here, one
// call a pixel.
#include <algorithm>

#include "raster/RasterDetail.h"
#include "raster/RasterKernels.h"

namespace raster::detail {

void fillSpan(const Ink& ink, uint16_t* d, size_t count, uint16_t colour) {
    // Short opaque runs (circles, outlines) cost less as a plain fill than a kernel call.
    if (ink.kind == Ink::kCopy) {
        std::fill(d, d + count, colour);
    } else {
        fillBlock(ink, d, 0, static_cast<int>(count), 1, colour);
    }
}

void fillBlock(const Ink& ink, uint16_t* d, ptrdiff_t stride, int width, int height,
               uint16_t colour) {
    switch (ink.kind) {
        case Ink::kNone:
            return;
        case Ink::kCopy:
        case Ink::kBlend:
            kernels().fill(d, stride, width, height, colour,
                           ink.kind == Ink::kCopy ? 255 : ink.alpha);
            return;
        case Ink::kShade:
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x)
                    d[y * stride + x] = ink.shader->shade(colour, d[y * stride + x]);
            }
            return;
    }
}

void copySpan(const Ink& ink, uint16_t* d, const uint16_t* s, size_t count, int32_t key) {
    Block block;
    block.destination = d;
    block.source = s;
    block.width = static_cast<int>(count);
    block.height = 1;
    copyBlock(ink, block, key);
}

void copyBlock(const Ink& ink, const Block& block, int32_t key) {
    const int32_t k = key >= 0 && key <= 0xFFFF ? key : -1;
    switch (ink.kind) {
        case Ink::kNone:
            return;
        case Ink::kCopy:
        case Ink::kBlend:
            kernels().blit(block, k, ink.kind == Ink::kCopy ? 255 : ink.alpha);
            return;
        case Ink::kShade:
            PixelShader* shader = ink.shader;
            eachBlockPixel(block, k,
                           [shader](uint16_t& d, uint16_t s) { d = shader->shade(s, d); });
            return;
    }
}

}  // namespace raster::detail
