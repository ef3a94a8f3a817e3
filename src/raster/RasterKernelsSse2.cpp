// The SSE2 blit and glyph kernels: eight pixels a register, destination read back where a
// register mixes key and image pixels. Built wherever SSE2 is the baseline (x86-64,
// and WebAssembly SIMD through its SSE headers).
#include "raster/RasterKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "raster/GlyphKernelBody.h"
#include "raster/RasterKernelBody.h"

namespace raster::detail {
namespace {

struct Sse2 {
    typedef uint16_t V __attribute__((vector_size(16)));
    typedef int16_t S __attribute__((vector_size(16)));
    static constexpr unsigned kFull = 0xFFFF;
    static constexpr auto glyph = &glyphSse2;
    static constexpr bool kMasked = false;
    static unsigned differ(V a, V b) {
        const __m128i same =
            _mm_cmpeq_epi16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b));
        return ~static_cast<unsigned>(_mm_movemask_epi8(same)) & kFull;
    }
};

}  // namespace

const Kernels* sse2Kernels() {
    return &Body<Sse2>::kTable;
}

}  // namespace raster::detail

#endif
