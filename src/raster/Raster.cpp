// Raster core: the blend formula, clearing, pixels, runs, lines and rectangles. Every
// primitive is cut to the state's draw area before any pixel is touched, with 64-bit
// coordinates so that no sum of script numbers can overflow.
#include "raster/Raster.h"

#include <algorithm>
#include <utility>

#include "raster/RasterBlend.h"
#include "raster/RasterDetail.h"
#include "raster/RasterGeometry.h"

namespace raster {

using namespace detail;

uint16_t blend(uint16_t source, uint16_t destination, int alpha) {
    return alpha >= 252 ? source : blendPixel(source, destination, alpha);
}

void clear(const DrawState& state, uint16_t colour) {
    Surface* target = state.target;
    if (!target || !target->memory) return;
    fillBlock(inkOf(state), target->row(0), target->stride / 2, target->width, target->height,
              colour);
}

void pixel(const DrawState& state, int x, int y, uint16_t colour) {
    Rect area;
    if (drawArea(state, area)) plot(state, inkOf(state), area, x, y, colour);
}

void run(const DrawState& state, int x, int y, int width, uint16_t colour) {
    Rect area;
    if (drawArea(state, area)) hrun(state, inkOf(state), area, x, y, width, colour);
}

namespace detail {

void vrun(const DrawState& state, const Ink& ink, const Rect& area, int64_t x, int64_t y,
          int64_t height, uint16_t colour) {
    if (x < area.left || x >= area.right || height <= 0) return;
    const int64_t from = std::max<int64_t>(y, area.top);
    const int64_t to = std::min<int64_t>(y + height, area.bottom);
    for (int64_t row = from; row < to; ++row) {
        uint16_t& pixel = state.target->row(static_cast<int>(row))[x];
        pixel = ink.apply(colour, pixel);
    }
}

}  // namespace detail

// Bresenham's line with both end points. It always walks the major axis upward, so a
// line and its reverse cover the same pixels; the minor coordinate at step k is
// floor((2 k minor + major) / (2 major)), i.e. the rounded ideal, halves rounded up.
// Only the steps whose major coordinate lies in the draw area are visited, starting
// from that closed form, so lines of any length cost at most the area's size.
void line(const DrawState& state, int x1, int y1, int x2, int y2, uint16_t colour) {
    Rect area;
    if (!drawArea(state, area)) return;
    const Ink ink = inkOf(state);
    int64_t ax = x1, ay = y1, bx = x2, by = y2;
    const int64_t dx = ax < bx ? bx - ax : ax - bx;
    const int64_t dy = ay < by ? by - ay : ay - by;
    const bool xMajor = dx >= dy;
    if (xMajor ? ax > bx : ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    if (major == 0) {
        plot(state, ink, area, ax, ay, colour);
        return;
    }
    const int64_t majorStart = xMajor ? ax : ay, minorStart = xMajor ? ay : ax;
    const int64_t minorStep = (xMajor ? by > ay : bx > ax) ? 1 : -1;
    const int64_t low = xMajor ? area.left : area.top, high = xMajor ? area.right : area.bottom;
    const int64_t first = std::max<int64_t>(0, low - majorStart);
    const int64_t last = std::min<int64_t>(major, high - 1 - majorStart);
    if (first > last) return;

    const int64_t twoMajor = 2 * major;
    const Int128 start = Int128{2} * first * minor + major;
    int64_t offset = static_cast<int64_t>(start / twoMajor);
    int64_t error = static_cast<int64_t>(start % twoMajor);
    for (int64_t k = first; k <= last; ++k) {
        const int64_t m = majorStart + k, n = minorStart + minorStep * offset;
        if (xMajor) {
            plot(state, ink, area, m, n, colour);
        } else {
            plot(state, ink, area, n, m, colour);
        }
        error += 2 * minor;
        if (error >= twoMajor) {
            error -= twoMajor;
            ++offset;
        }
    }
}

// Four runs: top row, left column, right column, bottom row. With blending the corners
// are written twice, once by a row and once by a column.
void rect(const DrawState& state, int left, int top, int right, int bottom, uint16_t colour) {
    Rect area;
    if (!drawArea(state, area)) return;
    const Ink ink = inkOf(state);
    const int64_t width = int64_t{right} - left + 1, height = int64_t{bottom} - top + 1;
    hrun(state, ink, area, left, top, width, colour);
    vrun(state, ink, area, left, top, height, colour);
    vrun(state, ink, area, right, top, height, colour);
    hrun(state, ink, area, left, bottom, width, colour);
}

void fillRect(const DrawState& state, int left, int top, int right, int bottom, uint16_t colour) {
    Rect area;
    if (!drawArea(state, area)) return;
    const int x0 = std::max(left, area.left), x1 = std::min(right, area.right);
    const int y0 = std::max(top, area.top), y1 = std::min(bottom, area.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    fillBlock(inkOf(state), state.target->row(y0) + x0, state.target->stride / 2, x1 - x0, y1 - y0,
              colour);
}

}  // namespace raster
