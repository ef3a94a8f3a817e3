// The vector glyph coverage kernels: eight pixels a register with SSE2, sixteen with
// AVX2, for the kernel files compiled for those processors. Internal linkage and no
// library headers, as with the blit kernels' body: the including file brings the
// intrinsics it was compiled for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/RasterKernels.h"

namespace raster::detail {
namespace {

#if defined(__SSE2__)
// The blend per channel in 16-bit lanes: every product of a channel difference and its
// weight fits (at most 63 x 63), and the arithmetic shift rounds toward minus infinity
// exactly as the word-wide formula does.
inline __m128i glyphBlend8(__m128i d, __m128i v, __m128i sr, __m128i sg, __m128i sb) {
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

inline __m128i glyphCoverage8(const uint8_t* coverage) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage)),
                             _mm_setzero_si128());
}

[[maybe_unused]] void glyphSse2(const GlyphBlock& b, uint16_t colour) {
    const __m128i sr = _mm_set1_epi16(static_cast<short>(colour >> 11));
    const __m128i sg = _mm_set1_epi16(static_cast<short>((colour >> 5) & 63));
    const __m128i sb = _mm_set1_epi16(static_cast<short>(colour & 31));
    for (int j = 0; j < b.rows; ++j) {
        uint16_t* d = b.destination + j * b.pitch;
        const uint8_t* v = b.coverage + j * b.stride;
        for (size_t k = 0; k < b.count; k += 8) {
            auto* at = reinterpret_cast<__m128i*>(d + k);
            _mm_storeu_si128(at,
                             glyphBlend8(_mm_loadu_si128(at), glyphCoverage8(v + k), sr, sg, sb));
        }
    }
}
#endif

#if defined(__AVX2__) && (defined(__x86_64__) || defined(__i386__))
// The same on sixteen lanes.
inline __m256i glyphBlend16(__m256i d, __m256i v, __m256i sr, __m256i sg, __m256i sb) {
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
[[maybe_unused]] void glyphAvx2(const GlyphBlock& b, uint16_t colour) {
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
            const __m256i out = glyphBlend16(d, _mm256_cvtepu8_epi16(both), sr, sg, sb);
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
            _mm256_storeu_si256(at, glyphBlend16(_mm256_loadu_si256(at), cover, sr, sg, sb));
        }
        if (k < b.count) {
            auto* at = reinterpret_cast<__m128i*>(d + k);
            _mm_storeu_si128(at, glyphBlend8(_mm_loadu_si128(at), glyphCoverage8(v + k),
                                             _mm256_castsi256_si128(sr), _mm256_castsi256_si128(sg),
                                             _mm256_castsi256_si128(sb)));
        }
    }
}
#endif

}  // namespace
}  // namespace raster::detail
