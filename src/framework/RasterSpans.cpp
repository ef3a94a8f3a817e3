// The span kernels every fast raster path ends in: fills and keyed copies in each ink,
// eight pixels at a time with SSE2 where the machine has it.
//
// The blend is computed per channel on 16-bit lanes. Splitting the packed red-blue sum
// into separate red and blue parts gives the same bits: the blue term never carries
// into red (its weight is below 32), and the red term's low bits are masked away.
// So c' = dc + ((sc - dc) * k >> bits) with k = alpha >> 3 (red, blue) or alpha >> 2
// (green), exactly as the packed formula.
#include <algorithm>
#include <cstring>

#include "framework/RasterDetail.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster::detail {
namespace {

#if defined(__SSE2__)

struct Weights {
    __m128i k5;
    __m128i k6;
};

Weights weightsFor(int alpha) {
    return {_mm_set1_epi16(static_cast<short>(alpha >> 3)),
            _mm_set1_epi16(static_cast<short>(alpha >> 2))};
}

inline __m128i load8(const uint16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store8(uint16_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Source channels split once: red and green shifted down to bit 0, blue in place.
struct Channels {
    __m128i r, g, b;
};

inline Channels split(__m128i v) {
    const __m128i six = _mm_set1_epi16(63), five = _mm_set1_epi16(31);
    return {_mm_srli_epi16(v, 11), _mm_and_si128(_mm_srli_epi16(v, 5), six),
            _mm_and_si128(v, five)};
}

inline __m128i blend8(const Channels& s, __m128i destination, const Weights& w) {
    const Channels d = split(destination);
    const __m128i r =
        _mm_add_epi16(d.r, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(s.r, d.r), w.k5), 5));
    const __m128i g =
        _mm_add_epi16(d.g, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(s.g, d.g), w.k6), 6));
    const __m128i b =
        _mm_add_epi16(d.b, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(s.b, d.b), w.k5), 5));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

// Where `mask` is set keep `keep`, elsewhere take `take`.
inline __m128i select(__m128i mask, __m128i keep, __m128i take) {
    return _mm_or_si128(_mm_and_si128(mask, keep), _mm_andnot_si128(mask, take));
}

size_t blendFillBody(uint16_t* d, size_t count, uint16_t colour, int alpha) {
    const Weights w = weightsFor(alpha);
    const Channels s = split(_mm_set1_epi16(static_cast<short>(colour)));
    size_t i = 0;
    for (; i + 8 <= count; i += 8) store8(d + i, blend8(s, load8(d + i), w));
    return i;
}

size_t copyKeyedBody(uint16_t* d, const uint16_t* s, size_t count, uint16_t key) {
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i src = load8(s + i);
        store8(d + i, select(_mm_cmpeq_epi16(src, k), load8(d + i), src));
    }
    return i;
}

size_t blendCopyBody(uint16_t* d, const uint16_t* s, size_t count, int alpha) {
    const Weights w = weightsFor(alpha);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) store8(d + i, blend8(split(load8(s + i)), load8(d + i), w));
    return i;
}

size_t blendKeyedBody(uint16_t* d, const uint16_t* s, size_t count, uint16_t key, int alpha) {
    const Weights w = weightsFor(alpha);
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i src = load8(s + i), dst = load8(d + i);
        store8(d + i, select(_mm_cmpeq_epi16(src, k), dst, blend8(split(src), dst, w)));
    }
    return i;
}

#else

size_t blendFillBody(uint16_t*, size_t, uint16_t, int) {
    return 0;
}
size_t copyKeyedBody(uint16_t*, const uint16_t*, size_t, uint16_t) {
    return 0;
}
size_t blendCopyBody(uint16_t*, const uint16_t*, size_t, int) {
    return 0;
}
size_t blendKeyedBody(uint16_t*, const uint16_t*, size_t, uint16_t, int) {
    return 0;
}

#endif

}  // namespace

void fillSpan(const Ink& ink, uint16_t* d, size_t count, uint16_t colour) {
    switch (ink.kind) {
        case Ink::kNone:
            return;
        case Ink::kCopy:
            std::fill(d, d + count, colour);
            return;
        case Ink::kBlend:
            for (size_t i = blendFillBody(d, count, colour, ink.alpha); i < count; ++i) {
                d[i] = blend(colour, d[i], ink.alpha);
            }
            return;
        case Ink::kShade:
            for (size_t i = 0; i < count; ++i) d[i] = ink.shader->shade(colour, d[i]);
            return;
    }
}

void copySpan(const Ink& ink, uint16_t* d, const uint16_t* s, size_t count, int32_t key) {
    const bool keyed = key >= 0 && key <= 0xFFFF;
    const uint16_t k = static_cast<uint16_t>(key);
    switch (ink.kind) {
        case Ink::kNone:
            return;
        case Ink::kCopy:
            if (!keyed) {
                std::memmove(d, s, count * sizeof(uint16_t));
                return;
            }
            for (size_t i = copyKeyedBody(d, s, count, k); i < count; ++i) {
                if (s[i] != k) d[i] = s[i];
            }
            return;
        case Ink::kBlend:
            if (!keyed) {
                for (size_t i = blendCopyBody(d, s, count, ink.alpha); i < count; ++i) {
                    d[i] = blend(s[i], d[i], ink.alpha);
                }
                return;
            }
            for (size_t i = blendKeyedBody(d, s, count, k, ink.alpha); i < count; ++i) {
                if (s[i] != k) d[i] = blend(s[i], d[i], ink.alpha);
            }
            return;
        case Ink::kShade:
            for (size_t i = 0; i < count; ++i) {
                if (!keyed || s[i] != k) d[i] = ink.shader->shade(s[i], d[i]);
            }
            return;
    }
}

}  // namespace raster::detail
