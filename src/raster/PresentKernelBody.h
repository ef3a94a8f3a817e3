// The vector present kernel, written once over a register description `Isa` that each
// kernel file supplies and compiles for its processor: Isa::H holds 16-bit lanes, Isa::W
// the 32-bit lanes of the same width. Internal linkage only, and no library headers, for
// the same reason as the blit kernels' body (RasterKernelBody.h).
//
// A register of RGB565 pixels is widened on 16-bit lanes (each channel's spread needs no
// more than 16 bits), the green-blue and pad-red halves are interleaved into two
// registers of XRGB8888, and each of those is spread over `repeat` times its width by
// lane shuffles for the common scales (1 to 4) or written one splatted pixel at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/PresentKernels.h"

namespace raster::detail {
namespace {

template <int... I>
struct LaneList {};
// LaneList<0, 1, ..., N - 1>.
template <int N, int... I>
struct CountLanes : CountLanes<N - 1, N - 1, I...> {};
template <int... I>
struct CountLanes<0, I...> {
    using List = LaneList<I...>;
};

template <class Isa>
struct PresentBody {
    using H = typename Isa::H;
    using W = typename Isa::W;
    static constexpr int kLanes = sizeof(H) / sizeof(uint16_t);  // Pixels read a register.
    static constexpr int kWide = sizeof(W) / sizeof(uint32_t);   // Pixels written a register.
    using WideLanes = typename CountLanes<kWide>::List;
    using NarrowLanes = typename CountLanes<kLanes>::List;

    static H load(const uint16_t* p) {
        H v;
        __builtin_memcpy(&v, p, sizeof v);
        return v;
    }
    static void store(uint32_t* p, W v) { __builtin_memcpy(p, &v, sizeof v); }

    // Lane i of the result is lane (part * kWide + i) / Repeat of `w`.
    template <int Repeat, int Part, int... I>
    static W spread(W w, LaneList<I...>) {
        return __builtin_shufflevector(w, w, ((Part * kWide + I) / Repeat)...);
    }
    // Pixels `Half` * kWide onwards of the green-blue and pad-red halves, as XRGB8888:
    // 16-bit lane 2j takes the low half of pixel j, lane 2j + 1 its high half.
    template <int Half, int... I>
    static W interleave(H low, H high, LaneList<I...>) {
        const H mixed = __builtin_shufflevector(
            low, high, (Half * kWide + I / 2 + (I % 2 == 0 ? 0 : kLanes))...);
        return reinterpret_cast<W>(mixed);
    }

    template <int Repeat, int... Part>
    static void putSpread(uint32_t* out, W w, LaneList<Part...>) {
        (store(out + Part * kWide, spread<Repeat, Part>(w, WideLanes{})), ...);
    }

    static void put(uint32_t* out, W w, int repeat) {
        switch (repeat) {
            case 1:
                store(out, w);
                return;
            case 2:
                putSpread<2>(out, w, LaneList<0, 1>{});
                return;
            case 3:
                putSpread<3>(out, w, LaneList<0, 1, 2>{});
                return;
            case 4:
                putSpread<4>(out, w, LaneList<0, 1, 2, 3>{});
                return;
            default:
                for (int i = 0; i < kWide; ++i) {
                    const W one = W{} + w[i];
                    int r = 0;
                    for (; r + kWide <= repeat; r += kWide) store(out + r, one);
                    for (; r < repeat; ++r) out[r] = w[i];
                    out += repeat;
                }
        }
    }

    static void widenRow(uint32_t* destination, const uint16_t* source, int count, int repeat) {
        int x = 0;
        for (; x + kLanes <= count; x += kLanes) {
            const H v = load(source + x);
            const H low = (spreadSix<H>((v >> 5) & 63) << 8) | spreadFive<H>(v & 31);
            const H high = spreadFive<H>(v >> 11) | 0xFF00;
            uint32_t* out = destination + static_cast<ptrdiff_t>(x) * repeat;
            put(out, interleave<0>(low, high, NarrowLanes{}), repeat);
            put(out + kWide * repeat, interleave<1>(low, high, NarrowLanes{}), repeat);
        }
        for (; x < count; ++x) {
            const uint32_t wide = widenPixel(source[x]);
            uint32_t* out = destination + static_cast<ptrdiff_t>(x) * repeat;
            for (int r = 0; r < repeat; ++r) out[r] = wide;
        }
    }

    static constexpr PresentKernels kTable = {&widenRow};
};

}  // namespace
}  // namespace raster::detail
