// Shared insides of the raster core: how a drawing state writes a pixel (the "ink"),
// the area a state may touch, exact integer division helpers, and the span kernels
// (RasterSpans.cpp) that every fast path ends in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/DrawState.h"
#include "raster/Raster.h"
#include "raster/RasterKernels.h"
#include "raster/Surface.h"

namespace raster::detail {

// How one write of a colour changes a target pixel.
struct Ink {
    enum Kind { kNone, kCopy, kBlend, kShade };
    Kind kind = kCopy;
    int alpha = 255;
    PixelShader* shader = nullptr;

    uint16_t apply(uint16_t source, uint16_t destination) const {
        switch (kind) {
            case kNone:
                return destination;
            case kCopy:
                return source;
            case kBlend:
                return blend(source, destination, alpha);
            case kShade:
                return shader->shade(source, destination);
        }
        return destination;
    }
};

inline Ink inkOf(const DrawState& state) {
    Ink ink;
    ink.alpha = state.alpha;
    ink.shader = state.shader;
    if (state.shader) {
        ink.kind = Ink::kShade;
    } else if (state.alpha >= 252) {
        ink.kind = Ink::kCopy;
    } else if (state.alpha < 4) {
        // Both channel weights (alpha >> 3 and alpha >> 2) are zero: blending keeps
        // the target as it is, so nothing needs to be touched.
        ink.kind = Ink::kNone;
    } else {
        ink.kind = Ink::kBlend;
    }
    return ink;
}

// The pixels a state may write: its clip rectangle cut to its target. False when there
// is no target, the clip rectangle is empty, or drawing would change nothing.
inline bool drawArea(const DrawState& state, Rect& area) {
    const Surface* target = state.target;
    if (!target || !target->memory || target->width <= 0 || target->height <= 0) return false;
    area.left = state.clip.left > 0 ? state.clip.left : 0;
    area.top = state.clip.top > 0 ? state.clip.top : 0;
    area.right = state.clip.right < target->width ? state.clip.right : target->width;
    area.bottom = state.clip.bottom < target->height ? state.clip.bottom : target->height;
    return !area.empty() && inkOf(state).kind != Ink::kNone;
}

inline bool inside(const Rect& area, int64_t x, int64_t y) {
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

// Division rounding toward minus and plus infinity, for any signs.
template <typename T>
T floorDiv(T a, T b) {
    const T q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
template <typename T>
T ceilDiv(T a, T b) {
    const T q = a / b;
    return (a % b != 0 && ((a < 0) == (b < 0))) ? q + 1 : q;
}

// Span kernels: write `count` pixels starting at `destination` with one colour, or from
// `source` skipping pixels equal to `key` (no key when negative).
void fillSpan(const Ink& ink, uint16_t* destination, size_t count, uint16_t colour);
// A rectangle of rows `stride` pixels apart, in one kernel call.
void fillBlock(const Ink& ink, uint16_t* destination, ptrdiff_t stride, int width, int height,
               uint16_t colour);
void copySpan(const Ink& ink, uint16_t* destination, const uint16_t* source, size_t count,
              int32_t key);
// The same for a whole rectangle, in one kernel call.
void copyBlock(const Ink& ink, const Block& block, int32_t key);

// One pixel, with coordinates of any size; skipped outside `area`.
inline void plot(const DrawState& state, const Ink& ink, const Rect& area, int64_t x, int64_t y,
                 uint16_t colour) {
    if (!inside(area, x, y)) return;
    uint16_t& pixel = state.target->row(static_cast<int>(y))[x];
    pixel = ink.apply(colour, pixel);
}

// Pixels x .. x + width - 1 of row y, cut to `area`.
inline void hrun(const DrawState& state, const Ink& ink, const Rect& area, int64_t x, int64_t y,
                 int64_t width, uint16_t colour) {
    if (y < area.top || y >= area.bottom || width <= 0) return;
    int64_t from = x > area.left ? x : area.left;
    int64_t to = x + width < area.right ? x + width : area.right;
    if (from >= to) return;
    fillSpan(ink, state.target->row(static_cast<int>(y)) + from, static_cast<size_t>(to - from),
             colour);
}

// Pixels y .. y + height - 1 of column x, cut to `area`.
void vrun(const DrawState& state, const Ink& ink, const Rect& area, int64_t x, int64_t y,
          int64_t height, uint16_t colour);

}  // namespace raster::detail
