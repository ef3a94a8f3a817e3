// The glyph fast path: one clip per glyph, then its visible rows blended in groups of
// eight pixels by the kernel chosen for this processor (scalar, SSE2 or AVX2), and
// the plain per-pixel twin through GlyphShader and the raster core.
#include "text/GlyphSpans.h"

#include <cstring>

#include "raster/Raster.h"
#include "raster/RasterKernels.h"
#include "raster/Surface.h"
#include "text/GlyphShader.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZEM_GLYPH_X86 1
#define ZEM_GLYPH_SSE2 1
#elif defined(__SSE2__)
// Other targets built with SSE2 (WebAssembly SIMD) take the SSE2 kernel only.
#include <emmintrin.h>
#define ZEM_GLYPH_SSE2 1
#endif

namespace {
// Blends `rows` rows of `count` pixels (a multiple of kGlyphLanes) of `destination`,
// `pitch` pixels apart, towards `colour` by the coverage rows beside them, `stride`
// bytes apart. One call per glyph.
struct GlyphBlock {
    uint16_t* destination;
    ptrdiff_t pitch;
    const uint8_t* coverage;
    ptrdiff_t stride;
    int rows;
    size_t count;
};
using BlockBlend = void (*)(const GlyphBlock& block, uint16_t colour);

void blendBlockScalar(const GlyphBlock& b, uint16_t colour) {
    for (int j = 0; j < b.rows; ++j) {
        uint16_t* d = b.destination + j * b.pitch;
        const uint8_t* v = b.coverage + j * b.stride;
        for (size_t k = 0; k < b.count; ++k) d[k] = glyphBlend(colour, d[k], v[k]);
    }
}

#ifdef ZEM_GLYPH_SSE2
// The blend per channel in 16-bit lanes: every product of a channel difference and its
// weight fits (at most 63 x 63), and the arithmetic shift rounds toward minus infinity
// exactly as the word-wide formula does.
inline __m128i blend8(__m128i d, __m128i v, __m128i sr, __m128i sg, __m128i sb) {
    const __m128i a5 = _mm_srli_epi16(v, 3);
    const __m128i a6 = _mm_srli_epi16(v, 2);
    const __m128i dr = _mm_srli_epi16(d, 11);
    const __m128i dg = _mm_and_si128(_mm_srli_epi16(d, 5), _mm_set1_epi16(63));
    const __m128i db = _mm_and_si128(d, _mm_set1_epi16(31));
    const __m128i r =
        _mm_add_epi16(dr, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(sr, dr), a5), 5));
    const __m128i g =
        _mm_add_epi16(dg, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(sg, dg), a6), 6));
    const __m128i b =
        _mm_add_epi16(db, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(sb, db), a5), 5));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

__m128i coverage8(const uint8_t* coverage) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage)),
                             _mm_setzero_si128());
}

void blendBlockSse2(const GlyphBlock& b, uint16_t colour) {
    const __m128i sr = _mm_set1_epi16(static_cast<short>(colour >> 11));
    const __m128i sg = _mm_set1_epi16(static_cast<short>((colour >> 5) & 63));
    const __m128i sb = _mm_set1_epi16(static_cast<short>(colour & 31));
    for (int j = 0; j < b.rows; ++j) {
        uint16_t* d = b.destination + j * b.pitch;
        const uint8_t* v = b.coverage + j * b.stride;
        for (size_t k = 0; k < b.count; k += 8) {
            auto* at = reinterpret_cast<__m128i*>(d + k);
            _mm_storeu_si128(at, blend8(_mm_loadu_si128(at), coverage8(v + k), sr, sg, sb));
        }
    }
}
#endif

#ifdef ZEM_GLYPH_X86
// The same on sixteen lanes.
__attribute__((target("avx2"))) inline __m256i blend16(__m256i d, __m256i v, __m256i sr, __m256i sg,
                                                       __m256i sb) {
    const __m256i a5 = _mm256_srli_epi16(v, 3);
    const __m256i a6 = _mm256_srli_epi16(v, 2);
    const __m256i dr = _mm256_srli_epi16(d, 11);
    const __m256i dg = _mm256_and_si256(_mm256_srli_epi16(d, 5), _mm256_set1_epi16(63));
    const __m256i db = _mm256_and_si256(d, _mm256_set1_epi16(31));
    const __m256i r = _mm256_add_epi16(
        dr, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sr, dr), a5), 5));
    const __m256i g = _mm256_add_epi16(
        dg, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sg, dg), a6), 6));
    const __m256i b = _mm256_add_epi16(
        db, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sb, db), a5), 5));
    return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)), b);
}

// Rows of eight pixels (most glyphs of text sizes) go two to a register.
__attribute__((target("avx2"))) void blendBlockAvx2(const GlyphBlock& b, uint16_t colour) {
    const __m256i sr = _mm256_set1_epi16(static_cast<short>(colour >> 11));
    const __m256i sg = _mm256_set1_epi16(static_cast<short>((colour >> 5) & 63));
    const __m256i sb = _mm256_set1_epi16(static_cast<short>(colour & 31));
    int j = 0;
    if (b.count == 8) {
        for (; j + 2 <= b.rows; j += 2) {
            auto* upper = reinterpret_cast<__m128i*>(b.destination + j * b.pitch);
            auto* lower = reinterpret_cast<__m128i*>(b.destination + (j + 1) * b.pitch);
            const uint8_t* v = b.coverage + j * b.stride;
            const __m128i both =
                _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + b.stride)));
            const __m256i d = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_loadu_si128(upper)), _mm_loadu_si128(lower), 1);
            const __m256i out = blend16(d, _mm256_cvtepu8_epi16(both), sr, sg, sb);
            _mm_storeu_si128(upper, _mm256_castsi256_si128(out));
            _mm_storeu_si128(lower, _mm256_extracti128_si256(out, 1));
        }
    }
    for (; j < b.rows; ++j) {
        uint16_t* d = b.destination + j * b.pitch;
        const uint8_t* v = b.coverage + j * b.stride;
        size_t k = 0;
        for (; k + 16 <= b.count; k += 16) {
            auto* at = reinterpret_cast<__m256i*>(d + k);
            const __m256i cover =
                _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + k)));
            _mm256_storeu_si256(at, blend16(_mm256_loadu_si256(at), cover, sr, sg, sb));
        }
        if (k < b.count) {
            auto* at = reinterpret_cast<__m128i*>(d + k);
            _mm_storeu_si128(
                at, blend8(_mm_loadu_si128(at), coverage8(v + k), _mm256_castsi256_si128(sr),
                           _mm256_castsi256_si128(sg), _mm256_castsi256_si128(sb)));
        }
    }
}
#endif

bool canRun(GlyphKernel kernel) {
    switch (kernel) {
        case GlyphKernel::kScalar:
            return true;
#ifdef ZEM_GLYPH_SSE2
        case GlyphKernel::kSse2:
            return true;
#endif
#ifdef ZEM_GLYPH_X86
        case GlyphKernel::kAvx2:
            return __builtin_cpu_supports("avx2");
#endif
#if !defined(ZEM_GLYPH_SSE2) || !defined(ZEM_GLYPH_X86)
        default:
            return false;
#endif
    }
    return false;
}

BlockBlend blockBlendOf(GlyphKernel kernel) {
    switch (kernel) {
#ifdef ZEM_GLYPH_SSE2
        case GlyphKernel::kSse2:
            return blendBlockSse2;
#endif
#ifdef ZEM_GLYPH_X86
        case GlyphKernel::kAvx2:
            return blendBlockAvx2;
#endif
        default:
            return blendBlockScalar;
    }
}

// The glyph kernel follows the raster kernels' choice (the processor's best, or what
// ZEM_KERNEL asks for): plain with plain, SSE2 with SSE2, AVX2 with the wider ones.
// Chosen at the first glyph, after the raster table has been chosen.
GlyphKernel kernelOfRaster() {
    switch (raster::detail::kernelChoice()) {
        case raster::detail::KernelChoice::kReference:
            return GlyphKernel::kScalar;
        case raster::detail::KernelChoice::kSse2:
            return canRun(GlyphKernel::kSse2) ? GlyphKernel::kSse2 : GlyphKernel::kScalar;
        default:
            if (canRun(GlyphKernel::kAvx2)) return GlyphKernel::kAvx2;
            return canRun(GlyphKernel::kSse2) ? GlyphKernel::kSse2 : GlyphKernel::kScalar;
    }
}

GlyphKernel gKernel = GlyphKernel::kScalar;
BlockBlend gBlockBlend = nullptr;

BlockBlend activeBlend() {
    if (!gBlockBlend) {
        gKernel = kernelOfRaster();
        gBlockBlend = blockBlendOf(gKernel);
    }
    return gBlockBlend;
}

int64_t max64(int64_t a, int64_t b) {
    return a > b ? a : b;
}
int64_t min64(int64_t a, int64_t b) {
    return a < b ? a : b;
}
}  // namespace

GlyphKernel glyphKernel() {
    activeBlend();
    return gKernel;
}

bool forceGlyphKernel(GlyphKernel kernel) {
    if (!canRun(kernel)) return false;
    gKernel = kernel;
    gBlockBlend = blockBlendOf(kernel);
    return true;
}

const char* glyphKernelName(GlyphKernel kernel) {
    switch (kernel) {
        case GlyphKernel::kScalar:
            return "scalar";
        case GlyphKernel::kSse2:
            return "sse2";
        case GlyphKernel::kAvx2:
            return "avx2";
    }
    return "?";
}

GlyphArea glyphArea(const DrawState& state) {
    const Surface* target = state.target;
    if (!target || !target->memory) return {};
    return {max64(state.clip.left, 0), max64(state.clip.top, 0),
            min64(state.clip.right, target->width), min64(state.clip.bottom, target->height)};
}

void drawGlyph(const DrawState& state, const GlyphCoverage& glyph, int64_t left, int64_t top,
               uint16_t colour) {
    if (glyph.width <= 0 || glyph.rows <= 0) return;
    // The glyph's box cut to the area once; then every visible row is one kernel call.
    const GlyphArea area = glyphArea(state);
    const int64_t x0 = max64(left, area.left), x1 = min64(left + glyph.width, area.right);
    const int64_t y0 = max64(top, area.top), y1 = min64(top + glyph.rows, area.bottom);
    if (x0 >= x1 || y0 >= y1) return;

    const auto first = static_cast<size_t>(x0 - left);
    const auto count = static_cast<size_t>(x1 - x0);
    const size_t lanes = (count + kGlyphLanes - 1) & ~size_t{kGlyphLanes - 1};
    // When a whole last group still lies inside the area, the row was not cut on the
    // right, so the group's extra pixels face the zero padding after the row: they are
    // rewritten with their own values. Otherwise the ragged end is blended in a scratch
    // group.
    const bool wholeGroups = x0 + static_cast<int64_t>(lanes) <= area.right;
    const size_t straight = wholeGroups ? lanes : count & ~size_t{kGlyphLanes - 1};
    const size_t ragged = wholeGroups ? 0 : count - straight;
    const BlockBlend blend = activeBlend();
    const ptrdiff_t pitch = state.target->stride / 2;
    uint16_t* destination = state.target->row(static_cast<int>(y0)) + x0;
    const uint8_t* coverage =
        glyph.bytes + static_cast<size_t>(y0 - top) * static_cast<size_t>(glyph.stride) + first;
    const int rows = static_cast<int>(y1 - y0);
    if (straight) blend({destination, pitch, coverage, glyph.stride, rows, straight}, colour);
    for (int j = 0; ragged && j < rows; ++j) {
        uint16_t scratch[kGlyphLanes] = {};
        uint16_t* end = destination + j * pitch + straight;
        std::memcpy(scratch, end, ragged * sizeof(uint16_t));
        blend({scratch, 0, coverage + j * glyph.stride + straight, 0, 1, kGlyphLanes}, colour);
        std::memcpy(end, scratch, ragged * sizeof(uint16_t));
    }
}

void drawGlyphPlain(const DrawState& state, const GlyphCoverage& glyph, int64_t left, int64_t top,
                    uint16_t colour) {
    GlyphShader shader;
    DrawState shaded = state;
    shaded.shader = &shader;
    for (int j = 0; j < glyph.rows; ++j) {
        const int64_t y = top + j;
        if (y < INT32_MIN || y > INT32_MAX) continue;
        const uint8_t* row =
            glyph.bytes + static_cast<size_t>(j) * static_cast<size_t>(glyph.stride);
        for (int i = 0; i < glyph.width; ++i) {
            const int64_t x = left + i;
            if (row[i] == 0 || x < INT32_MIN || x > INT32_MAX) continue;
            shader.coverage = row[i];
            raster::pixel(shaded, static_cast<int>(x), static_cast<int>(y), colour);
        }
    }
}
