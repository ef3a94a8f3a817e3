// The AVX-512BW/VL blit kernels on 256-bit registers (wider ones would lower the
// processor's clock for the rest of the frame): sixteen pixels a register, written
// under a lane mask, so keyed pixels and row ends need no read of the destination.
// This file alone is compiled for AVX-512; its table is used only where the processor
// has it.
#include "raster/RasterKernels.h"

#if defined(__AVX512BW__) && defined(__AVX512VL__) && defined(__AVX2__) && \
    (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>

#include "raster/GlyphKernelBody.h"
#include "raster/RasterKernelBody.h"

namespace raster::detail {
namespace {

struct Avx512 : Lanes256 {
    static constexpr unsigned kFull = 0xFFFFu;
    static constexpr auto glyph = &glyphAvx2;
    static constexpr bool kMasked = true;
    static unsigned differ(V a, V b) {
        return _mm256_cmpneq_epi16_mask(reinterpret_cast<__m256i>(a), reinterpret_cast<__m256i>(b));
    }
    static unsigned lanesOf(V mask) {
        return _mm256_movepi16_mask(reinterpret_cast<__m256i>(mask));
    }
    static void storeMasked(uint16_t* p, V v, unsigned lanes) {
        _mm256_mask_storeu_epi16(p, static_cast<__mmask16>(lanes), reinterpret_cast<__m256i>(v));
    }
    static V loadMasked(const uint16_t* p, unsigned lanes) {
        return reinterpret_cast<V>(_mm256_maskz_loadu_epi16(static_cast<__mmask16>(lanes), p));
    }
};

}  // namespace

const Kernels* avx512Kernels() {
    return &Body<Avx512>::kTable;
}

}  // namespace raster::detail

#endif
