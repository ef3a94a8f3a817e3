// The glyph fast path: one clip per glyph, then each visible row blended in groups of
// eight pixels by the row kernel chosen for this processor (scalar, SSE2 or AVX2), and
// the plain per-pixel twin through GlyphShader and the raster core.
#include "text/GlyphSpans.h"

#include <cstring>

#include "framework/Raster.h"
#include "framework/Surface.h"
#include "text/GlyphShader.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZEM_GLYPH_X86 1
#endif

namespace {
// Blends `count` pixels (a multiple of kGlyphLanes) of `destination` towards `colour`
// by the coverage bytes beside them.
using RowBlend = void (*)(uint16_t* destination, const uint8_t* coverage, size_t count,
                          uint16_t colour);

void blendRowScalar(uint16_t* destination, const uint8_t* coverage, size_t count, uint16_t colour) {
    for (size_t k = 0; k < count; ++k)
        destination[k] = glyphBlend(colour, destination[k], coverage[k]);
}

#ifdef ZEM_GLYPH_X86
// The blend per channel in 16-bit lanes: every product of a channel difference and its
// weight fits (at most 63 × 63), and the arithmetic shift rounds toward minus infinity
// exactly as the word-wide formula does.
struct Channels128 {
    __m128i red, green, blue;
};

inline __m128i blend8(__m128i d, __m128i v, const Channels128& s) {
    const __m128i a5 = _mm_srli_epi16(v, 3);
    const __m128i a6 = _mm_srli_epi16(v, 2);
    const __m128i dr = _mm_srli_epi16(d, 11);
    const __m128i dg = _mm_and_si128(_mm_srli_epi16(d, 5), _mm_set1_epi16(63));
    const __m128i db = _mm_and_si128(d, _mm_set1_epi16(31));
    const __m128i r =
        _mm_add_epi16(dr, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(s.red, dr), a5), 5));
    const __m128i g =
        _mm_add_epi16(dg, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(s.green, dg), a6), 6));
    const __m128i b =
        _mm_add_epi16(db, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(s.blue, db), a5), 5));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

Channels128 channels128(uint16_t colour) {
    return {_mm_set1_epi16(static_cast<short>(colour >> 11)),
            _mm_set1_epi16(static_cast<short>((colour >> 5) & 63)),
            _mm_set1_epi16(static_cast<short>(colour & 31))};
}

void blendRowSse2(uint16_t* destination, const uint8_t* coverage, size_t count, uint16_t colour) {
    const Channels128 s = channels128(colour);
    const __m128i zero = _mm_setzero_si128();
    for (size_t k = 0; k < count; k += 8) {
        auto* at = reinterpret_cast<__m128i*>(destination + k);
        const __m128i v = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage + k)), zero);
        _mm_storeu_si128(at, blend8(_mm_loadu_si128(at), v, s));
    }
}

__attribute__((target("avx2"))) void blendRowAvx2(uint16_t* destination, const uint8_t* coverage,
                                                  size_t count, uint16_t colour) {
    const __m256i sr = _mm256_set1_epi16(static_cast<short>(colour >> 11));
    const __m256i sg = _mm256_set1_epi16(static_cast<short>((colour >> 5) & 63));
    const __m256i sb = _mm256_set1_epi16(static_cast<short>(colour & 31));
    const __m256i m6 = _mm256_set1_epi16(63), m5 = _mm256_set1_epi16(31);
    size_t k = 0;
    for (; k + 16 <= count; k += 16) {
        auto* at = reinterpret_cast<__m256i*>(destination + k);
        const __m256i v =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage + k)));
        const __m256i d = _mm256_loadu_si256(at);
        const __m256i a5 = _mm256_srli_epi16(v, 3);
        const __m256i a6 = _mm256_srli_epi16(v, 2);
        const __m256i dr = _mm256_srli_epi16(d, 11);
        const __m256i dg = _mm256_and_si256(_mm256_srli_epi16(d, 5), m6);
        const __m256i db = _mm256_and_si256(d, m5);
        const __m256i r = _mm256_add_epi16(
            dr, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sr, dr), a5), 5));
        const __m256i g = _mm256_add_epi16(
            dg, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sg, dg), a6), 6));
        const __m256i b = _mm256_add_epi16(
            db, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sb, db), a5), 5));
        _mm256_storeu_si256(
            at,
            _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)), b));
    }
    // Narrow glyphs mostly end in one group of eight.
    if (k < count) blendRowSse2(destination + k, coverage + k, count - k, colour);
}
#endif

bool canRun(GlyphKernel kernel) {
    switch (kernel) {
        case GlyphKernel::kScalar:
            return true;
#ifdef ZEM_GLYPH_X86
        case GlyphKernel::kSse2:
            return true;
        case GlyphKernel::kAvx2:
            return __builtin_cpu_supports("avx2");
#else
        default:
            return false;
#endif
    }
    return false;
}

RowBlend rowBlendOf(GlyphKernel kernel) {
    switch (kernel) {
#ifdef ZEM_GLYPH_X86
        case GlyphKernel::kSse2:
            return blendRowSse2;
        case GlyphKernel::kAvx2:
            return blendRowAvx2;
#endif
        default:
            return blendRowScalar;
    }
}

GlyphKernel bestKernel() {
    if (canRun(GlyphKernel::kAvx2)) return GlyphKernel::kAvx2;
    if (canRun(GlyphKernel::kSse2)) return GlyphKernel::kSse2;
    return GlyphKernel::kScalar;
}

GlyphKernel gKernel = bestKernel();
RowBlend gRowBlend = rowBlendOf(gKernel);

int64_t max64(int64_t a, int64_t b) {
    return a > b ? a : b;
}
int64_t min64(int64_t a, int64_t b) {
    return a < b ? a : b;
}
}  // namespace

GlyphKernel glyphKernel() {
    return gKernel;
}

bool forceGlyphKernel(GlyphKernel kernel) {
    if (!canRun(kernel)) return false;
    gKernel = kernel;
    gRowBlend = rowBlendOf(kernel);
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
    const RowBlend blendRow = gRowBlend;
    for (int64_t y = y0; y < y1; ++y) {
        uint16_t* destination = state.target->row(static_cast<int>(y)) + x0;
        const uint8_t* coverage =
            glyph.bytes + static_cast<size_t>(y - top) * static_cast<size_t>(glyph.stride) + first;
        if (straight) blendRow(destination, coverage, straight, colour);
        if (ragged) {
            uint16_t scratch[kGlyphLanes] = {};
            std::memcpy(scratch, destination + straight, ragged * sizeof(uint16_t));
            blendRow(scratch, coverage + straight, kGlyphLanes, colour);
            std::memcpy(destination + straight, scratch, ragged * sizeof(uint16_t));
        }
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
