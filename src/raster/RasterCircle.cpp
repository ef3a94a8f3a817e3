// Circle outline (midpoint rule) and the filled circle made of overlapping runs. Both
// visit only the steps that can reach the draw area, so radii of any size are cheap.
#include <algorithm>
#include <array>
#include <cmath>

#include "raster/Raster.h"
#include "raster/RasterDetail.h"
#include "raster/RasterGeometry.h"

namespace raster {

using namespace detail;

namespace {

struct Interval {
    int64_t low;
    int64_t high;  // Inclusive.
};

// Calls `visit(i)` once for every i in the union of `intervals` (each cut to
// [0, limit]), in increasing order; stops when `visit` returns false.
template <size_t N, typename Visit>
void forEachInUnion(std::array<Interval, N> intervals, int64_t limit, Visit visit) {
    for (Interval& interval : intervals) {
        interval.low = std::max<int64_t>(interval.low, 0);
        interval.high = std::min(interval.high, limit);
    }
    std::sort(intervals.begin(), intervals.end(),
              [](const Interval& a, const Interval& b) { return a.low < b.low; });
    int64_t next = 0;  // The first i not yet visited.
    for (const Interval& interval : intervals) {
        for (int64_t i = std::max(interval.low, next); i <= interval.high; ++i) {
            if (!visit(i)) return;
        }
        next = std::max(next, interval.high + 1);
    }
}

// The smallest i in [low, high] with `test(i)` true, for a test that turns from false
// to true once; high + 1 when it never does.
template <typename Test>
int64_t firstTrue(int64_t low, int64_t high, Test test) {
    int64_t end = high + 1;
    while (low < end) {
        const int64_t middle = low + (end - low) / 2;
        if (test(middle)) {
            end = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// The midpoint circle's y for column offset x: the largest y with
// x^2 + (y - 1/2)^2 < r^2, i.e. y (y - 1) <= r^2 - 1 - x^2. The classic incremental loop
// (d = 1 - r; d < 0 keeps y) produces exactly these values while x <= y.
int64_t midpointY(int64_t radiusSquared, int64_t x) {
    const int64_t bound = radiusSquared - 1 - x * x;
    if (bound < 0) return -1;
    int64_t y = static_cast<int64_t>(
        std::floor((1.0 + std::sqrt(1.0 + 4.0 * static_cast<double>(bound))) / 2.0));
    while (y > 0 && y * (y - 1) > bound) --y;
    while ((y + 1) * y <= bound) ++y;
    return y;
}

}  // namespace

// Each pixel of the outline is written once: the eight mirror images of (x, y) are
// thinned where x = 0 or x = y makes them coincide.
void circle(const DrawState& state, int cx, int cy, int radius, uint16_t colour) {
    Rect area;
    if (radius < 0 || !drawArea(state, area)) return;
    const Ink ink = inkOf(state);
    auto quad = [&](int64_t a, int64_t b) {
        plot(state, ink, area, int64_t{cx} + a, int64_t{cy} + b, colour);
        if (a != 0) plot(state, ink, area, int64_t{cx} - a, int64_t{cy} + b, colour);
        if (b == 0) return;
        plot(state, ink, area, int64_t{cx} + a, int64_t{cy} - b, colour);
        if (a != 0) plot(state, ink, area, int64_t{cx} - a, int64_t{cy} - b, colour);
    };
    if (radius == 0) {
        quad(0, 0);
        return;
    }
    const int64_t r2 = int64_t{radius} * radius;
    // Offsets x that can land in the area, either as a column offset (points x, y) or
    // as a row offset (points y, x).
    const std::array<Interval, 4> reach = {{
        {int64_t{area.left} - cx, int64_t{area.right} - 1 - cx},
        {int64_t{cx} - area.right + 1, int64_t{cx} - area.left},
        {int64_t{area.top} - cy, int64_t{area.bottom} - 1 - cy},
        {int64_t{cy} - area.bottom + 1, int64_t{cy} - area.top},
    }};
    forEachInUnion(reach, radius, [&](int64_t x) {
        const int64_t y = midpointY(r2, x);
        if (x > y) return false;
        quad(x, y);
        if (x != y) quad(y, x);
        return true;
    });
}

// Spans i = 0 .. n, four runs each: rows trunc(cy +- h) across cx - i .. cx + i - 1 and
// rows cy +- i across trunc(cx - h) .. trunc(cx + h) - 1, with h = sqrt(R^2 - i^2). The
// runs overlap, and rows drawn twice are blended twice. Negative radii draw nothing.
void fillCircle(const DrawState& state, int cx, int cy, int radius, uint16_t colour) {
    Rect area;
    if (radius < 0 || !drawArea(state, area)) return;
    const int64_t last = fillCircleLastSpan(radius);
    if (last < 0) return;
    const Ink ink = inkOf(state);
    const int64_t r2 = int64_t{radius} * radius;
    const double x = cx, y = cy;
    auto lowerRow = [&](int64_t i) { return static_cast<int64_t>(y + fillCircleHalfChord(r2, i)); };
    auto upperRow = [&](int64_t i) { return static_cast<int64_t>(y - fillCircleHalfChord(r2, i)); };

    // Spans whose runs can meet the area's rows: lowerRow falls and upperRow rises with i.
    const std::array<Interval, 4> reach = {{
        {firstTrue(0, last, [&](int64_t i) { return lowerRow(i) < area.bottom; }),
         firstTrue(0, last, [&](int64_t i) { return lowerRow(i) < area.top; }) - 1},
        {firstTrue(0, last, [&](int64_t i) { return upperRow(i) >= area.top; }),
         firstTrue(0, last, [&](int64_t i) { return upperRow(i) >= area.bottom; }) - 1},
        {int64_t{area.top} - cy, int64_t{area.bottom} - 1 - cy},
        {int64_t{cy} - area.bottom + 1, int64_t{cy} - area.top},
    }};
    forEachInUnion(reach, last, [&](int64_t i) {
        const double h = fillCircleHalfChord(r2, i);
        hrun(state, ink, area, cx - i, static_cast<int64_t>(y + h), 2 * i, colour);
        hrun(state, ink, area, cx - i, static_cast<int64_t>(y - h), 2 * i, colour);
        const int64_t left = static_cast<int64_t>(x - h), right = static_cast<int64_t>(x + h);
        hrun(state, ink, area, left, cy + i, right - left, colour);
        hrun(state, ink, area, left, cy - i, right - left, colour);
        return true;
    });
}

}  // namespace raster
