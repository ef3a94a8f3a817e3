// The vector blit kernels, written once over a processor description `Isa` that each
// kernel file supplies, compiled there for that processor. Everything here has internal
// linkage, so code built for one processor never stands in for another's. Include it
// only from the kernel files: it pulls in no library headers for the same reason.
//
// An Isa gives:
//   V, S         16-bit unsigned and signed lanes of one register (GCC vector types);
//   kFull        differ()'s result when every lane differs;
//   differ(a, b) a bit set (or two, for byte masks) for each lane where a != b;
//   lanesOf(m)   differ()'s form of the lanes where m is all ones (AVX2 and up);
//   kMasked      whether it stores and loads under a lane mask (one bit a lane), with
//                storeMasked(p, v, bits) and loadMasked(p, bits) (zero elsewhere);
//   glyph        the glyph coverage kernel (GlyphKernelBody.h).
// Where the file is compiled for AVX2, rotated samples are gathered.
//
// The blend runs per channel on 16-bit lanes. Splitting the packed red-blue sum into
// separate red and blue parts gives the same bits: the blue term never carries into
// red (its weight is below 32), and the red term's low bits are masked away. So
// c' = dc + ((sc - dc) * k >> bits) with k = alpha >> 3 (red, blue) or alpha >> 2
// (green), exactly as the packed formula.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/RasterBlend.h"
#include "raster/RasterKernels.h"

#if defined(__AVX2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define ZEM_KERNEL_GATHER 1
#endif

namespace raster::detail {
namespace {

// The 256-bit registers of the AVX2 and AVX-512 descriptions.
struct Lanes256 {
    typedef uint16_t V __attribute__((vector_size(32)));
    typedef int16_t S __attribute__((vector_size(32)));
};

template <class Isa>
struct Body {
    using V = typename Isa::V;
    using S = typename Isa::S;
    static constexpr int kLanes = sizeof(V) / sizeof(uint16_t);
    static constexpr unsigned kFull = Isa::kFull;

    static V load(const uint16_t* p) {
        V v;
        __builtin_memcpy(&v, p, sizeof v);
        return v;
    }
    static void store(uint16_t* p, V v) { __builtin_memcpy(p, &v, sizeof v); }
    static V splat(uint16_t value) { return V{} + value; }
    static S splatSigned(int value) { return S{} + static_cast<int16_t>(value); }
    // Where `mask` is set take `a`, elsewhere `b`.
    static V select(V mask, V a, V b) { return (a & mask) | (b & ~mask); }
    static unsigned tailLanes(int count) { return (1u << count) - 1u; }

    struct Weights {
        S k5, k6;
        int alpha;
        explicit Weights(int a) : k5(splatSigned(a >> 3)), k6(splatSigned(a >> 2)), alpha(a) {}
    };

    // A colour split into its red, green and blue channels, each at bit 0.
    struct Channels {
        S r, g, b;
        explicit Channels(V v)
            : r(reinterpret_cast<S>(v >> 11)),
              g(reinterpret_cast<S>((v >> 5) & splat(63))),
              b(reinterpret_cast<S>(v & splat(31))) {}
    };

    static V blend(const Channels& s, V destination, const Weights& w) {
        const Channels d(destination);
        const S r = d.r + (((s.r - d.r) * w.k5) >> 5);
        const S g = d.g + (((s.g - d.g) * w.k6) >> 6);
        const S b = d.b + (((s.b - d.b) * w.k5) >> 5);
        return (reinterpret_cast<V>(r) << 11) | (reinterpret_cast<V>(g) << 5) |
               reinterpret_cast<V>(b);
    }

    // The four ways of writing a run of source pixels. apply() writes one register of
    // them, limited to the lanes in `lanes` (in differ()'s form; kFull for all) and, for
    // an Isa without masked stores, the all-ones lanes of `mask`; pixel() writes one
    // pixel, for the ends of rows that fill no register.
    struct Put {
        Put(int32_t, int) {}
        void apply(uint16_t* d, V s, unsigned lanes, V mask) const {
            if constexpr (Isa::kMasked) {
                Isa::storeMasked(d, s, lanes);
            } else {
                store(d, lanes == kFull ? s : select(mask, s, load(d)));
            }
        }
        void pixel(uint16_t* d, uint16_t s) const { *d = s; }
    };

    struct Keyed {
        V key;
        uint16_t k;
        Keyed(int32_t keyColour, int)
            : key(splat(static_cast<uint16_t>(keyColour))), k(static_cast<uint16_t>(keyColour)) {}
        void apply(uint16_t* d, V s, unsigned lanes, V mask) const {
            const unsigned bits = Isa::differ(s, key) & lanes;
            if constexpr (Isa::kMasked) {
                // The destination is never read: pixels under the key stay as they are.
                // An empty mask stores nothing, cheaper than a branch on it.
                Isa::storeMasked(d, s, bits);
            } else if (bits == 0) {
                return;
            } else if (bits == kFull) {
                store(d, s);
            } else {
                store(d, select(reinterpret_cast<V>(s != key) & mask, s, load(d)));
            }
        }
        void pixel(uint16_t* d, uint16_t s) const {
            if (s != k) *d = s;
        }
    };

    struct Blend {
        Weights w;
        Blend(int32_t, int alpha) : w(alpha) {}
        void apply(uint16_t* d, V s, unsigned lanes, V mask) const {
            if constexpr (Isa::kMasked) {
                Isa::storeMasked(d, blend(Channels(s), Isa::loadMasked(d, lanes), w), lanes);
            } else {
                const V old = load(d);
                const V mixed = blend(Channels(s), old, w);
                store(d, lanes == kFull ? mixed : select(mask, mixed, old));
            }
        }
        void pixel(uint16_t* d, uint16_t s) const { *d = blendPixel(s, *d, w.alpha); }
    };

    struct BlendKeyed {
        Weights w;
        V key;
        uint16_t k;
        BlendKeyed(int32_t keyColour, int alpha)
            : w(alpha),
              key(splat(static_cast<uint16_t>(keyColour))),
              k(static_cast<uint16_t>(keyColour)) {}
        void apply(uint16_t* d, V s, unsigned lanes, V mask) const {
            const unsigned bits = Isa::differ(s, key) & lanes;
            if (bits == 0) return;
            if constexpr (Isa::kMasked) {
                Isa::storeMasked(d, blend(Channels(s), Isa::loadMasked(d, bits), w), bits);
            } else {
                const V old = load(d);
                const V mixed = blend(Channels(s), old, w);
                store(d, bits == kFull ? mixed
                                       : select(reinterpret_cast<V>(s != key) & mask, mixed, old));
            }
        }
        void pixel(uint16_t* d, uint16_t s) const {
            if (s != k) *d = blendPixel(s, *d, w.alpha);
        }
    };

    // One row of `count` source pixels through `op`.
    template <class Op>
    static void row(const Op& op, uint16_t* d, const uint16_t* s, int count) {
        int x = 0;
        const V all = splat(0xFFFF);
        for (; x + kLanes <= count; x += kLanes) op.apply(d + x, load(s + x), kFull, all);
        if (x == count) return;
        if constexpr (Isa::kMasked) {
            const unsigned lanes = tailLanes(count - x);
            op.apply(d + x, Isa::loadMasked(s + x, lanes), lanes, all);
        } else {
            for (; x < count; ++x) op.pixel(d + x, s[x]);
        }
    }

    template <class Op>
    static void rows(const Block& b, int32_t key, int alpha) {
        const Op op(key, alpha);
        // Local copies: the pixel stores could otherwise alias the block's fields.
        uint16_t* d = b.destination;
        const uint16_t* s = b.source;
        const ptrdiff_t ds = b.destinationStride, ss = b.sourceStride;
        const int width = b.width, height = b.height;
        for (int y = 0; y < height; ++y, d += ds, s += ss) row(op, d, s, width);
    }

    static void blit(const Block& b, int32_t key, int alpha) {
        const bool keyed = key >= 0;
        if (alpha >= 252 && !keyed) {
            uint16_t* d = b.destination;
            const uint16_t* s = b.source;
            const size_t bytes = static_cast<size_t>(b.width) * sizeof(uint16_t);
            for (int y = 0; y < b.height; ++y, d += b.destinationStride, s += b.sourceStride) {
                __builtin_memmove(d, s, bytes);
            }
        } else if (alpha >= 252) {
            rows<Keyed>(b, key, alpha);
        } else if (!keyed) {
            rows<Blend>(b, key, alpha);
        } else {
            rows<BlendKeyed>(b, key, alpha);
        }
    }

    static void fill(uint16_t* d, ptrdiff_t stride, int width, int height, uint16_t colour,
                     int alpha) {
        const V c = splat(colour);
        if (alpha >= 252) {
            for (int y = 0; y < height; ++y, d += stride) {
                int x = 0;
                for (; x + kLanes <= width; x += kLanes) store(d + x, c);
                for (; x < width; ++x) d[x] = colour;
            }
            return;
        }
        const Weights w(alpha);
        const Channels source(c);
        for (int y = 0; y < height; ++y, d += stride) {
            int x = 0;
            for (; x + kLanes <= width; x += kLanes) store(d + x, blend(source, load(d + x), w));
            if (x == width) continue;
            if constexpr (Isa::kMasked) {
                const unsigned lanes = tailLanes(width - x);
                Isa::storeMasked(d + x, blend(source, Isa::loadMasked(d + x, lanes), w), lanes);
            } else {
                for (; x < width; ++x) d[x] = blendPixel(colour, d[x], alpha);
            }
        }
    }

    // Rotated sampling. Per row, the columns whose samples lie inside the image are
    // found without a division: a multiply by the step's reciprocal gives each bound to
    // within one. With gathers that bound, widened, only limits the work: each lane
    // tests its own sample against the image. Without them, exact integer tests settle
    // the bounds.
    struct Axis {
        int64_t step = 0;
        double inverse = 0.0;
        int64_t high = 0;

        Axis(int64_t b, int64_t h)
            : step(b), inverse(b != 0 ? 1.0 / static_cast<double>(b) : 0.0), high(h) {}

        // The smallest j with a + b j >= low, for b > 0 and inv = 1 / b. The truncated
        // product lies within one of it (the quotient's magnitude stays far below 2^52,
        // so its rounding error is far below one), and one test each way settles it,
        // without branches: which way a row's estimate errs is not predictable.
        static int64_t firstAtLeast(int64_t a, int64_t b, double inv, int64_t low) {
            int64_t j = static_cast<int64_t>(static_cast<double>(low - a) * inv);
            j -= a + b * (j - 1) >= low;
            j += a + b * j < low;
            return j;
        }

        // Narrows [first, end) to the j where 0 <= a + step j <= high.
        void narrow(int64_t a, int64_t& first, int64_t& end) const {
            if (step == 0) {
                if (a < 0 || a > high) end = first;
                return;
            }
            int64_t from, to;
            if (step > 0) {
                from = firstAtLeast(a, step, inverse, 0);
                to = firstAtLeast(a, step, inverse, high + 1);
            } else {
                from = firstAtLeast(-a, -step, -inverse, -high);
                to = firstAtLeast(-a, -step, -inverse, 1);
            }
            if (from > first) first = from;
            if (to < end) end = to;
        }

        // Narrows the real interval [low, high) of j to one holding every j where
        // 0 <= a + step j <= high, and at most one more on each side.
        void roughly(int64_t a, double& low, double& highJ) const {
            if (step == 0) {
                if (a < 0 || a > high) highJ = low;
                return;
            }
            const double p = static_cast<double>(-a) * inverse;
            const double q = static_cast<double>(high - a) * inverse;
            const double from = (p < q ? p : q) - 1.0, to = (p < q ? q : p) + 2.0;
            if (from > low) low = from;
            if (to < highJ) highJ = to;
        }
    };

#if defined(ZEM_KERNEL_GATHER)
    // Sixteen lanes of rotated samples, gathered only where inside the image: the
    // samples as V, and the lanes inside as a mask of all-ones 16-bit lanes.
    struct Sampler {
        const int* base;
        __m256i stride, uLimit, vLimit, du8, dv8, minusOne, low16;
        Sampler(const Rotated& job)
            : base(reinterpret_cast<const int*>(job.image)),
              stride(_mm256_set1_epi32(static_cast<int>(job.imageStride))),
              uLimit(_mm256_set1_epi32(static_cast<int>(job.uHigh + 1))),
              vLimit(_mm256_set1_epi32(static_cast<int>(job.vHigh + 1))),
              du8(_mm256_set1_epi32(static_cast<int>(8 * job.du))),
              dv8(_mm256_set1_epi32(static_cast<int>(8 * job.dv))),
              minusOne(_mm256_set1_epi32(-1)),
              low16(_mm256_set1_epi32(0xFFFF)) {}

        __m256i inside(__m256i u, __m256i v) const {
            const __m256i uIn =
                _mm256_and_si256(_mm256_cmpgt_epi32(u, minusOne), _mm256_cmpgt_epi32(uLimit, u));
            const __m256i vIn =
                _mm256_and_si256(_mm256_cmpgt_epi32(v, minusOne), _mm256_cmpgt_epi32(vLimit, v));
            return _mm256_and_si256(uIn, vIn);
        }
        // Each gathered 32-bit word holds the sample in its low half; the high half
        // (the next pixel, or the surface's padding after its last) is dropped.
        __m256i gather(__m256i u, __m256i v, __m256i mask) const {
            const __m256i index = _mm256_add_epi32(
                _mm256_mullo_epi32(_mm256_srai_epi32(v, 11), stride), _mm256_srai_epi32(u, 11));
            const __m256i words =
                _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), base, index, mask, 2);
            return _mm256_and_si256(words, low16);
        }
        static __m256i pack(__m256i a, __m256i b) {
            return _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8);
        }
        static __m256i packWords(__m256i a, __m256i b) {
            return _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8);
        }

        // Lanes 0..15 at (u, v), (u, v) + (du, dv), ...; `limit` of them at most.
        V at(__m256i& u, __m256i& v, __m256i limitA, __m256i limitB, V& inside16) const {
            const __m256i ub = _mm256_add_epi32(u, du8), vb = _mm256_add_epi32(v, dv8);
            const __m256i inA = _mm256_and_si256(inside(u, v), limitA);
            const __m256i inB = _mm256_and_si256(inside(ub, vb), limitB);
            const __m256i a = gather(u, v, inA), b = gather(ub, vb, inB);
            u = _mm256_add_epi32(ub, du8);
            v = _mm256_add_epi32(vb, dv8);
            inside16 = reinterpret_cast<V>(pack(inA, inB));
            return reinterpret_cast<V>(packWords(a, b));
        }
    };

    template <class Op>
    static void gatherRow(const Op& op, const Sampler& sampler, uint16_t* d, int count, int32_t u,
                          int32_t v, int32_t du, int32_t dv) {
        const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        __m256i uu =
            _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lane, _mm256_set1_epi32(du)));
        __m256i vv =
            _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dv)));
        const __m256i all = _mm256_set1_epi32(-1);
        int x = 0;
        V inside;
        for (; x + 16 <= count; x += 16) {
            const V s = sampler.at(uu, vv, all, all, inside);
            op.apply(d + x, s, Isa::lanesOf(inside), inside);
        }
        if (x == count) return;
        // The row's last lanes: those past its end are neither read nor written.
        const __m256i n = _mm256_set1_epi32(count - x);
        const __m256i limitA = _mm256_cmpgt_epi32(n, lane);
        const __m256i limitB = _mm256_cmpgt_epi32(n, _mm256_add_epi32(lane, _mm256_set1_epi32(8)));
        const V s = sampler.at(uu, vv, limitA, limitB, inside);
        if constexpr (Isa::kMasked) {
            op.apply(d + x, s, Isa::lanesOf(inside), inside);
        } else {
            uint16_t samples[16], in[16];
            store(samples, s);
            store(in, inside);
            for (int i = 0; i < count - x; ++i) {
                if (in[i]) op.pixel(d + x + i, samples[i]);
            }
        }
    }
#endif

    // Samples `count` pixels from (u, v) on, stepping by (du, dv), all inside the image,
    // through a small buffer into row().
    template <class Op>
    static void sampleRow(const Op& op, uint16_t* d, int count, int32_t u, int32_t v, int32_t du,
                          int32_t dv, const uint16_t* image, int32_t stride) {
        constexpr int kChunk = 256;
        uint16_t buffer[kChunk];
        for (int x = 0; x < count; x += kChunk) {
            const int n = count - x < kChunk ? count - x : kChunk;
            for (int i = 0; i < n; ++i, u += du, v += dv) {
                buffer[i] = image[(v >> 11) * stride + (u >> 11)];
            }
            row(op, d + x, buffer, n);
        }
    }

    template <class Op>
    static void rotateWith(const Rotated& job, int32_t key, int alpha) {
        const Op op(key, alpha);
        const Axis uAxis(job.du, job.uHigh), vAxis(job.dv, job.vHigh);
        const int32_t du = static_cast<int32_t>(job.du), dv = static_cast<int32_t>(job.dv);
#if defined(ZEM_KERNEL_GATHER)
        const Sampler sampler(job);
#endif
        uint16_t* d = job.destination;
        int64_t u = job.u0, v = job.v0;
        for (int y = 0; y < job.height;
             ++y, d += job.destinationStride, u += job.uRow, v += job.vRow) {
#if defined(ZEM_KERNEL_GATHER)
            double low = 0.0, high = job.width;
            uAxis.roughly(u, low, high);
            vAxis.roughly(v, low, high);
            if (low >= high) continue;
            const int64_t first = static_cast<int64_t>(low), end = static_cast<int64_t>(high);
            // Samples at most two steps outside the image still fit 32 bits.
            gatherRow(op, sampler, d + first, static_cast<int>(end - first),
                      static_cast<int32_t>(u + job.du * first),
                      static_cast<int32_t>(v + job.dv * first), du, dv);
#else
            int64_t first = 0, end = job.width;
            uAxis.narrow(u, first, end);
            vAxis.narrow(v, first, end);
            if (first >= end) continue;
            sampleRow(op, d + first, static_cast<int>(end - first),
                      static_cast<int32_t>(u + job.du * first),
                      static_cast<int32_t>(v + job.dv * first), du, dv, job.image,
                      static_cast<int32_t>(job.imageStride));
#endif
        }
    }

    static void rotate(const Rotated& job, int32_t key, int alpha) {
        const bool keyed = key >= 0;
        if (alpha >= 252) {
            keyed ? rotateWith<Keyed>(job, key, alpha) : rotateWith<Put>(job, key, alpha);
        } else {
            keyed ? rotateWith<BlendKeyed>(job, key, alpha) : rotateWith<Blend>(job, key, alpha);
        }
    }

    static constexpr Kernels kTable = {&blit, &fill, &rotate, Isa::glyph};
};

}  // namespace
}  // namespace raster::detail
