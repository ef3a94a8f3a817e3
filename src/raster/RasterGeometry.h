// The exact numeric rules of the shapes and blits, shared by the fast raster paths and
// the plain per-pixel reference: stretch steps and samples, rotation factors and
// samples, the filled-circle span count, and the polygon row-crossing rule.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "raster/DrawState.h"
#include "raster/Raster.h"

namespace raster::detail {

__extension__ typedef __int128 Int128;

// Stretch steps in 1/1024 source pixel per destination pixel, truncated toward zero.
// The caller makes sure the destination is not empty.
inline int64_t stretchStep(int64_t sourceFrom, int64_t sourceTo, int64_t destFrom, int64_t destTo) {
    return (sourceTo - sourceFrom) * 1024 / (destTo - destFrom);
}

// The source coordinate sampled at the centre of destination pixel `offset` (counted
// from the destination's edge): start + floor((offset + 1/2) * step / 1024).
inline int64_t stretchSample(int64_t start, int64_t step, int64_t offset) {
    return start + ((step * (2 * offset + 1)) >> 11);
}

// Radius of the destination square and the 1/1024 cosine and sine factors of a turn.
struct Rotation {
    int64_t radius = 0;
    int64_t c = 0;
    int64_t s = 0;
};

// False for an angle that is not a finite number (no meaningful picture).
inline bool rotationFor(float angle, int width, int height, Rotation& out) {
    if (!std::isfinite(angle)) return false;
    const double halfWidth = width / 2.0, halfHeight = height / 2.0;
    out.radius =
        static_cast<int64_t>(std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight) + 1.0);
    const double turn = -static_cast<double>(angle);
    const float cosine = static_cast<float>(std::cos(turn));
    const float sine = static_cast<float>(std::sin(turn));
    out.c = static_cast<int64_t>(cosine * 1024.0f);
    out.s = static_cast<int64_t>(sine * 1024.0f);
    return true;
}

// Source column and row, in 1/2048 pixel, for destination pixel (X, Y) of an image of
// size w x h turned around (cx, cy): with ex = 2X + 1 - 2cx and ey = 2Y + 1 - 2cy (twice
// the offset of the pixel centre), u = 1024w + C ex + S ey and v = 1024h + C ey - S ex.
// The pixel sampled is (u >> 11, v >> 11), i.e. floor(w/2 + (C dx + S dy) / 1024) etc.
inline int64_t rotationU(const Rotation& r, int width, int64_t ex, int64_t ey) {
    return 1024 * int64_t{width} + r.c * ex + r.s * ey;
}
inline int64_t rotationV(const Rotation& r, int height, int64_t ex, int64_t ey) {
    return 1024 * int64_t{height} + r.c * ey - r.s * ex;
}

// The last span index n of a filled circle of radius R; negative means nothing.
inline int64_t fillCircleLastSpan(int radius) {
    const double v = std::sqrt(2.0) * radius * 0.5;
    int64_t n = static_cast<int64_t>(v);
    if (v - static_cast<double>(n) > 0.5) n = static_cast<int64_t>(v + 1.0);
    return n;
}

// Half the chord of a filled circle at span i: sqrt(R^2 - i^2), squares as integers.
inline double fillCircleHalfChord(int64_t radiusSquared, int64_t i) {
    return std::sqrt(static_cast<double>(radiusSquared - i * i));
}

// The polygon fill rule. Row y is sampled along its pixel centres (y + 1/2). An edge
// from (xa, ya) to (xb, yb) crosses the row when min(ya, yb) <= y < max(ya, yb), so a
// row never meets an end point and horizontal edges never cross. A crossing at x = X
// starts at the first pixel whose centre lies at or right of X: ceil(X - 1/2). The
// row is filled from the first crossing found in point order (edges p0-p1, p1-p2, ...,
// last-p0) to the last, right end exclusive. For a convex polygon these are its two
// crossings, and a pixel is filled exactly when its centre lies inside (left and top
// edges inclusive), so the rectangle (10,10)-(20,10)-(20,20)-(10,20) fills the same
// 10 x 10 pixels as fillRect. False when no edge crosses the row.
inline bool polygonRowSpan(const Point* points, int count, int64_t y, int64_t& from, int64_t& to) {
    bool found = false;
    int64_t first = 0, last = 0;
    for (int k = 0; k < count; ++k) {
        const Point& a = points[k];
        const Point& b = points[k + 1 < count ? k + 1 : 0];
        if (a.y == b.y) continue;
        if (y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) continue;
        // ceil(xa + (y + 1/2 - ya) (xb - xa) / (yb - ya) - 1/2), exactly.
        const Int128 numerator =
            Int128{2 * (y - a.y) + 1} * (int64_t{b.x} - a.x) - (int64_t{b.y} - a.y);
        const Int128 denominator = 2 * (Int128{b.y} - a.y);
        Int128 q = numerator / denominator;
        if (numerator % denominator != 0 && ((numerator < 0) == (denominator < 0))) ++q;
        const int64_t crossing = a.x + static_cast<int64_t>(q);
        if (!found) first = crossing;
        last = crossing;
        found = true;
    }
    from = std::min(first, last);
    to = std::max(first, last);
    return found;
}

}  // namespace raster::detail
