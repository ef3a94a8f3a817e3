// The AVX2 blit kernels: sixteen pixels a register and gathered rotation samples.
// This file alone is compiled for AVX2; its table is used only where the processor
// has it.
#include "raster/RasterKernels.h"

#if defined(__AVX2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>

#include "raster/GlyphKernelBody.h"
#include "raster/RasterKernelBody.h"

namespace raster::detail {
namespace {

struct Avx2 : Lanes256 {
    static constexpr unsigned kFull = 0xFFFFFFFFu;
    static constexpr auto glyph = &glyphAvx2;
    static constexpr bool kMasked = false;
    static unsigned differ(V a, V b) {
        const __m256i same =
            _mm256_cmpeq_epi16(reinterpret_cast<__m256i>(a), reinterpret_cast<__m256i>(b));
        return ~static_cast<unsigned>(_mm256_movemask_epi8(same));
    }
    static unsigned lanesOf(V mask) {
        return static_cast<unsigned>(_mm256_movemask_epi8(reinterpret_cast<__m256i>(mask)));
    }
};

}  // namespace

const Kernels* avx2Kernels() {
    return &Body<Avx2>::kTable;
}

}  // namespace raster::detail

#endif
