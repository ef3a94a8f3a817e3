// The per-pixel reference raster: one write rule (shader, else opaque, else blend) and
// one bounds test for every pixel, loops over whole shapes, no clipping arithmetic.
#include "raster/RasterReference.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "raster/RasterGeometry.h"

namespace raster::reference {

using detail::Rotation;

namespace {

// A shader decides alone: state.alpha is not looked at when one is set. Without it, alphas below
// 252 all go to blend(), even very small ones, as there is no early exit for them.
uint16_t write(const DrawState& state, uint16_t source, uint16_t destination) {
    if (state.shader) return state.shader->shade(source, destination);
    if (state.alpha >= 252) return source;
    return blend(source, destination, state.alpha);
}

// Integer division truncates towards zero, so negatives are rounded up in size first: -1 gives
// -(2048 / 2048) = -1 and -2049 gives -(4096 / 2048) = -2. Plain division would turn -2047 .. -1
// into 0, and blitRotated() would draw an extra fringe along the image's first row and column.
int64_t floorDiv2048(int64_t a) {
    return a >= 0 ? a / 2048 : -((-a + 2047) / 2048);
}

// The pixel is widened to 0 .. 65535 before the comparison, so a negative colourKey matches
// nothing and the image is drawn whole.
bool isKey(const Surface& image, uint16_t pixel) {
    return image.colourKey == int32_t{pixel};
}

// The one sample of an image, or false when (x, y) lies outside it or is key-coloured.
bool sample(const Surface& image, int64_t x, int64_t y, uint16_t& out) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
    // Read only after the bounds test. A key-coloured pixel still ends up in `out`, so callers
    // must go by the returned value.
    out = image.row(static_cast<int>(y))[x];
    return !isKey(image, out);
}

void column(const DrawState& state, int64_t x, int64_t y, int64_t height, uint16_t colour) {
    for (int64_t i = 0; i < height; ++i) pixel(state, x, y + i, colour);
}

}  // namespace

// Covers the whole target whatever state.clip says, yet still goes through write(), so a shader or
// alpha applies here too.
void clear(const DrawState& state, uint16_t colour) {
    Surface* target = state.target;
    if (!target) return;
    for (int y = 0; y < target->height; ++y) {
        for (int x = 0; x < target->width; ++x)
            target->row(y)[x] = write(state, colour, target->row(y)[x]);
    }
}

void pixel(const DrawState& state, int64_t x, int64_t y, uint16_t colour) {
    Surface* target = state.target;
    const Rect& clip = state.clip;
    if (!target || clip.empty()) return;
    // The clip may reach past the surface, so both tests are needed before the row is touched.
    // Coordinates are 64-bit so that callers can add offsets to int positions without wrapping;
    // the narrowing of y below relies on this test.
    if (x < 0 || y < 0 || x >= target->width || y >= target->height) return;
    if (x < clip.left || y < clip.top || x >= clip.right || y >= clip.bottom) return;
    uint16_t& p = target->row(static_cast<int>(y))[x];
    p = write(state, colour, p);
}

void run(const DrawState& state, int64_t x, int64_t y, int64_t width, uint16_t colour) {
    for (int64_t i = 0; i < width; ++i) pixel(state, x + i, y, colour);
}

// Bresenham, incrementally from the end point with the smaller major coordinate.
void line(const DrawState& state, int x1, int y1, int x2, int y2, uint16_t colour) {
    int64_t ax = x1, ay = y1, bx = x2, by = y2;
    const bool xMajor = std::abs(bx - ax) >= std::abs(by - ay);
    // A steep line is walked with its axes exchanged, and pixel() gets them back in order inside
    // the loop.
    if (!xMajor) {
        std::swap(ax, ay);
        std::swap(bx, by);
    }
    if (ax > bx) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const int64_t dx = bx - ax, dy = std::abs(by - ay), step = by > ay ? 1 : -1;
    // Starting at dx, half of the 2 * dx threshold, rounds to the nearest row. From (0, 0) to (4,
    // 2) the error runs 4, 0, 4, 0, 4 and y is 0, 1, 1, 2, 2. As dy <= dx, one step per column is
    // enough. A single point has dx = 0 and plots once.
    int64_t error = dx, y = ay;
    for (int64_t x = ax; x <= bx; ++x) {
        if (xMajor) {
            pixel(state, x, y, colour);
        } else {
            pixel(state, y, x, colour);
        }
        error += 2 * dy;
        if (error >= 2 * dx) {
            error -= 2 * dx;
            y += step;
        }
    }
}

// Right and bottom are part of the outline, hence the + 1, while fillRect() leaves them out. Each
// corner lies on a run and a column and is written twice, which shows when blending.
void rect(const DrawState& state, int left, int top, int right, int bottom, uint16_t colour) {
    const int64_t width = int64_t{right} - left + 1, height = int64_t{bottom} - top + 1;
    run(state, left, top, width, colour);
    column(state, left, top, height, colour);
    column(state, right, top, height, colour);
    run(state, left, bottom, width, colour);
}

void fillRect(const DrawState& state, int left, int top, int right, int bottom, uint16_t colour) {
    for (int64_t y = top; y < bottom; ++y) run(state, left, y, int64_t{right} - left, colour);
}

// The classic midpoint loop, plotting each distinct mirror image once.
void circle(const DrawState& state, int cx, int cy, int radius, uint16_t colour) {
    if (radius < 0) return;
    auto quad = [&](int64_t a, int64_t b) {
        pixel(state, cx + a, cy + b, colour);
        // A zero offset mirrors onto itself, so these tests keep axis pixels from being blended
        // twice; the x != y test below does the same for the diagonal.
        if (a != 0) pixel(state, cx - a, cy + b, colour);
        if (b != 0) pixel(state, cx + a, cy - b, colour);
        if (a != 0 && b != 0) pixel(state, cx - a, cy - b, colour);
    };
    // For radius 3, d goes -2, 1, 2 and the pairs are (0, 3), (1, 3), (2, 2); then y drops below x
    // and the loop ends. Radius 0 plots the centre alone.
    int64_t x = 0, y = radius, d = 1 - int64_t{radius};
    while (x <= y) {
        quad(x, y);
        if (x != y) quad(y, x);
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
}

void fillCircle(const DrawState& state, int cx, int cy, int radius, uint16_t colour) {
    if (radius < 0) return;
    const int64_t last = detail::fillCircleLastSpan(radius);
    const int64_t r2 = int64_t{radius} * radius;
    for (int64_t i = 0; i <= last; ++i) {
        const double h = detail::fillCircleHalfChord(r2, i);
        // The cast truncates the sum, not h: with cx = 10 and h = 2.5, left is 7 and right 12,
        // where truncating h first would give 8. Runs may overlap, and at i = 0 the centre row is
        // drawn twice, so the number of runs matters under blending.
        run(state, cx - i, static_cast<int64_t>(cy + h), 2 * i, colour);
        run(state, cx - i, static_cast<int64_t>(cy - h), 2 * i, colour);
        const int64_t left = static_cast<int64_t>(cx - h), right = static_cast<int64_t>(cx + h);
        run(state, left, cy + i, right - left, colour);
        run(state, left, cy - i, right - left, colour);
    }
}

// Neighbouring lines both write their shared vertex, and two points give the same line twice.
void polygon(const DrawState& state, const Point* points, int count, uint16_t colour) {
    if (!points || count <= 0) return;
    for (int i = 0; i + 1 < count; ++i)
        line(state, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, colour);
    line(state, points[0].x, points[0].y, points[count - 1].x, points[count - 1].y, colour);
}

void fillPolygon(const DrawState& state, const Point* points, int count, uint16_t colour) {
    if (!points || count <= 0) return;
    if (count == 1) return pixel(state, points[0].x, points[0].y, colour);
    if (count == 2) return line(state, points[0].x, points[0].y, points[1].x, points[1].y, colour);
    // The height is read next, so a null target must stop here; pixel() and line() make that test
    // themselves.
    if (!state.target) return;
    for (int64_t y = 0; y < state.target->height; ++y) {
        int64_t from = 0, to = 0;
        if (detail::polygonRowSpan(points, count, y, from, to))
            run(state, from, y, to - from, colour);
    }
}

void blit(const DrawState& state, int x, int y, const Surface& image, Rect from) {
    for (int64_t sy = from.top; sy < from.bottom; ++sy) {
        for (int64_t sx = from.left; sx < from.right; ++sx) {
            uint16_t colour;
            // `from` may extend past the image: those samples fail and leave their target pixels
            // untouched, without shifting the rest.
            if (sample(image, sx, sy, colour))
                pixel(state, x + (sx - from.left), y + (sy - from.top), colour);
        }
    }
}

void blitStretched(const DrawState& state, Rect to, const Surface& image, Rect from) {
    if (to.right <= to.left || to.bottom <= to.top) return;
    const int64_t s = detail::stretchStep(from.left, from.right, to.left, to.right);
    const int64_t t = detail::stretchStep(from.top, from.bottom, to.top, to.bottom);
    for (int64_t y = to.top; y < to.bottom; ++y) {
        for (int64_t x = to.left; x < to.right; ++x) {
            uint16_t colour;
            // Sampling depends on the offset from the target's own edge, so clipping hides pixels
            // but never changes which source pixel the others get.
            const int64_t sx = detail::stretchSample(from.left, s, x - to.left);
            const int64_t sy = detail::stretchSample(from.top, t, y - to.top);
            if (sample(image, sx, sy, colour)) pixel(state, x, y, colour);
        }
    }
}

void blitRotated(const DrawState& state, int cx, int cy, float angle, const Surface& image) {
    Rotation r;
    if (!detail::rotationFor(angle, image.width, image.height, r)) return;
    for (int64_t y = cy - r.radius; y < cy + r.radius; ++y) {
        for (int64_t x = cx - r.radius; x < cx + r.radius; ++x) {
            // Twice the offset of the pixel's centre from (cx, cy), kept whole: columns cx - 2 ..
            // cx + 1 give -3, -1, 1, 3, symmetric about the centre.
            const int64_t ex = 2 * (x - cx) + 1, ey = 2 * (y - cy) + 1;
            const int64_t u = detail::rotationU(r, image.width, ex, ey);
            const int64_t v = detail::rotationV(r, image.height, ex, ey);
            uint16_t colour;
            if (sample(image, floorDiv2048(u), floorDiv2048(v), colour)) {
                pixel(state, x, y, colour);
            }
        }
    }
}

}  // namespace raster::reference
