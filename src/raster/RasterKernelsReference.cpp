// The plain kernels: every pixel on its own, in the most direct form, with 64-bit
// rotation coordinates tested per pixel (RasterKernels.h holds the walks). They run where no vector
// kernels exist and are the twin the vector kernels are held to.
#include "raster/GlyphBlend.h"
#include "raster/Raster.h"
#include "raster/RasterKernels.h"

namespace raster::detail {
namespace {

uint16_t written(uint16_t source, uint16_t destination, int alpha) {
    return alpha >= 252 ? source : blend(source, destination, alpha);
}

void plainBlit(const Block& b, int32_t key, int alpha) {
    eachBlockPixel(b, key, [alpha](uint16_t& d, uint16_t s) { d = written(s, d, alpha); });
}

void plainFill(uint16_t* destination, ptrdiff_t stride, int width, int height, uint16_t colour,
               int alpha) {
    for (int y = 0; y < height; ++y) {
        uint16_t* d = destination + y * stride;
        for (int x = 0; x < width; ++x) d[x] = written(colour, d[x], alpha);
    }
}

void plainRotate(const Rotated& job, int32_t key, int alpha) {
    eachRotatedPixel(job, key, [alpha](uint16_t& d, uint16_t s) { d = written(s, d, alpha); });
}

void plainGlyph(const GlyphBlock& b, uint16_t colour) {
    for (int j = 0; j < b.rows; ++j) {
        uint16_t* d = b.destination + j * b.pitch;
        const uint8_t* v = b.coverage + j * b.stride;
        for (size_t k = 0; k < b.count; ++k) d[k] = glyphBlend(colour, d[k], v[k]);
    }
}

constexpr Kernels kPlain = {&plainBlit, &plainFill, &plainRotate, &plainGlyph};

}  // namespace

const Kernels* referenceKernels() {
    return &kPlain;
}

}  // namespace raster::detail
