// Shapes as pictures: rectangle extents and the four-run outline, Bresenham lines both
// ways, the midpoint circle, the filled circle's overlapping runs, and polygon fills.
// Drawn white on black; '#' is white, 'a' white blended once at 128, 'b' twice.
#include <gtest/gtest.h>

#include <functional>

#include "raster/Raster.h"
#include "raster/RasterGeometry.h"
#include "raster/RasterGrid.h"

namespace {

constexpr uint16_t kWhite = 0xFFFF;
// One blend at 128 takes black to channels 15, 31, 15, which is 0x7BEF. A second goes half of the
// remaining way to white, 23, 47, 23, which is 0xBDF7. The letters therefore count how often a
// pixel was written.
const Palette& palette() {
    static const Palette p = withColours({{'#', 0xFFFF}, {'a', 0x7BEF}, {'b', 0xBDF7}});
    return p;
}

struct Picture {
    const char* name;
    int width;
    int height;
    uint8_t alpha;
    std::function<void(const DrawState&)> draw;
    // One string per row from the top and one character per pixel, so it has to agree with width
    // and height.
    Grid expected;
};

// Every picture gets a fresh black target, so pictures cannot affect each other, and a mismatch
// does not stop the ones after it.
void checkPictures(const std::vector<Picture>& pictures) {
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        auto target = filledSurface(picture.width, picture.height, 0);
        DrawState state = stateOn(*target);
        state.alpha = picture.alpha;
        picture.draw(state);
        EXPECT_TRUE(looksLike(*target, picture.expected, palette()));
    }
}

// Bounding box and pixel count of the white pixels.
struct Extent {
    // The starting values lose to any real pixel in the min and max below. Without a white pixel
    // they stay as they are, with count 0.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};
Extent whiteExtent(const Surface& s) {
    Extent e;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            // Only exact white counts, so a blended pixel would be missed. The callers draw
            // without setting an alpha.
            if (s.row(y)[x] != kWhite) continue;
            e.left = std::min(e.left, x), e.right = std::max(e.right, x);
            e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
            ++e.count;
        }
    }
    return e;
}

// The two calls read the same numbers differently. fillRect leaves out its right and bottom,
// covering 10 to 19, which is 10 x 10 = 100 pixels. rect includes them, covering 10 to 20.
TEST(RasterShapes, RectangleExtents) {
    auto target = filledSurface(24, 24, 0);
    DrawState state = stateOn(*target);
    raster::fillRect(state, 10, 10, 20, 20, kWhite);
    Extent e = whiteExtent(*target);
    EXPECT_EQ(e.count, 100);
    EXPECT_EQ(e.left, 10);
    EXPECT_EQ(e.top, 10);
    EXPECT_EQ(e.right, 19);
    EXPECT_EQ(e.bottom, 19);

    target = filledSurface(24, 24, 0);
    // The state still points at the previous surface, so it must be set to the new one before
    // drawing.
    state.target = target.get();
    raster::rect(state, 10, 10, 20, 20, kWhite);
    e = whiteExtent(*target);
    EXPECT_EQ(e.count, 40);  // The border of an 11 x 11 square.
    EXPECT_EQ(e.left, 10);
    EXPECT_EQ(e.top, 10);
    EXPECT_EQ(e.right, 20);
    EXPECT_EQ(e.bottom, 20);
}

// Most pictures use alpha 128 so that overlaps show: the rect's corners come out as 'b', while the
// circle has none. In the shallow line y is x / 3 rounded, so x = 2 gives 0.67 and row 1, and x =
// 5 gives 1.67 and row 2.
TEST(RasterShapes, OutlinesAndLines) {
    // clang-format off
    checkPictures({
        {"rect corners are written by a row and a column", 5, 4, 128,
         [](const DrawState& s) { raster::rect(s, 1, 0, 3, 2, kWhite); },
         {".bab.",
          ".a.a.",
          ".bab.",
          "....."}},
        {"shallow line, halves rounded up", 7, 3, 128,
         [](const DrawState& s) { raster::line(s, 0, 0, 6, 2, kWhite); },
         {"aa.....",
          "..aaa..",
          ".....aa"}},
        {"the same line drawn backwards", 7, 3, 128,
         [](const DrawState& s) { raster::line(s, 6, 2, 0, 0, kWhite); },
         {"aa.....",
          "..aaa..",
          ".....aa"}},
        {"steep line", 4, 6, 128,
         [](const DrawState& s) { raster::line(s, 2, 5, 1, 0, kWhite); },
         {".a..",
          ".a..",
          ".a..",
          "..a.",
          "..a.",
          "..a."}},
        {"diagonal and a one-pixel line", 4, 4, 128,
         [](const DrawState& s) {
             raster::line(s, 3, 0, 0, 3, kWhite);
             // Equal end points still draw one pixel. It lies off the diagonal, so it cannot blend
             // with the first line.
             raster::line(s, 0, 0, 0, 0, kWhite);
         },
         {"a..a",
          "..a.",
          ".a..",
          "a..."}},
        {"midpoint circle writes each pixel once", 7, 7, 128,
         [](const DrawState& s) { raster::circle(s, 3, 3, 3, kWhite); },
         {"..aaa..",
          ".a...a.",
          "a.....a",
          "a.....a",
          "a.....a",
          ".a...a.",
          "..aaa.."}},
        {"circle of radius 0 is its centre", 3, 3, 255,
         [](const DrawState& s) { raster::circle(s, 1, 1, 0, kWhite); },
         {"...",
          ".#.",
          "..."}},
        {"closed polygon outline", 7, 6, 255,
         [](const DrawState& s) {
             // The first point is not repeated, so the left side from (1, 4) to (1, 1) appears
             // only because polygon closes the outline itself.
             const Point points[] = {{1, 1}, {5, 1}, {1, 4}};
             raster::polygon(s, points, 3, kWhite);
         },
         {".......",
          ".#####.",
          ".#.##..",
          ".##....",
          ".#.....",
          "......."}},
    });
    // clang-format on
}

// The pictures fix the exact pixels, including the lopsided shape: at radius 4 the centre row runs
// from column 1 to 8 around a centre at column 5. A symmetric circle would fail here.
TEST(RasterShapes, FilledCircleRuns) {
    // clang-format off
    checkPictures({
        {"radius 0 draws nothing", 3, 3, 255,
         [](const DrawState& s) { raster::fillCircle(s, 1, 1, 0, kWhite); },
         {"...", "...", "..."}},
        {"radius 1 draws (x - 1, y) and (x, y)", 4, 3, 255,
         [](const DrawState& s) { raster::fillCircle(s, 2, 1, 1, kWhite); },
         {"....", ".##.", "...."}},
        {"negative radius draws nothing", 4, 3, 255,
         [](const DrawState& s) { raster::fillCircle(s, 2, 1, -1, kWhite); },
         {"....", "....", "...."}},
        {"radius 4: spans 0..3, truncated ends", 11, 11, 255,
         [](const DrawState& s) { raster::fillCircle(s, 5, 5, 4, kWhite); },
         {"...........",
          "...####....",
          "..######...",
          ".#######...",
          ".#######...",
          ".########..",
          ".#######...",
          ".#######...",
          "..#####....",
          "...........",
          "..........."}},
    });
    // clang-format on
    // The last span: v = sqrt(2) R / 2 truncated, one more when its fraction is above 1/2.
    const std::pair<int, int64_t> lastSpans[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2},  {4, 3},
                                                 {5, 4}, {6, 4}, {7, 5}, {10, 7}, {-3, -2}};
    // Radius 4 gives 2.83 and so 3, while radius 6 gives 4.24 and stays 4. For -3 the value -2.12
    // is truncated towards zero, to -2.
    for (const auto& [radius, last] : lastSpans)
        EXPECT_EQ(raster::detail::fillCircleLastSpan(radius), last) << "radius " << radius;
    // At radius 1 both pixels are covered by four runs, so blending mixes them four times.
    auto target = filledSurface(4, 3, 0);
    DrawState state = stateOn(*target);
    state.alpha = 128;
    raster::fillCircle(state, 2, 1, 1, kWhite);
    // Four blends at 128 take red from 0 over 15, 23 and 27 to 29, and green over 31, 47 and 55 to
    // 59, which is 0xEF7D.
    EXPECT_TRUE(looksLike(*target, {"....", ".ff.", "...."}, withColours({{'f', 0xEF7D}})));
}

TEST(RasterShapes, PolygonFills) {
    // clang-format off
    checkPictures({
        {"convex diamond: pixel centres inside, left and top edges included", 9, 9, 128,
         [](const DrawState& s) {
             // In row 0 the centres lie at y = 0.5, where the diamond spans x from 3.5 to 4.5. The
             // centre of column 3 is on the left edge and is drawn, that of column 4 is on the
             // right edge and is not. Each pixel shows as 'a', so none is written twice.
             const Point points[] = {{4, 0}, {8, 4}, {4, 8}, {0, 4}};
             raster::fillPolygon(s, points, 4, kWhite);
         },
         {"...a.....",
          "..aaa....",
          ".aaaaa...",
          "aaaaaaa..",
          "aaaaaaa..",
          ".aaaaa...",
          "..aaa....",
          "...a.....",
          "........."}},
        {"triangle in the other winding", 6, 5, 255,
         [](const DrawState& s) {
             // Row 0 stays empty because at y = 0.5 the triangle ends at x = 0.5, exactly on the
             // first centre, and a right edge is left out.
             const Point points[] = {{0, 0}, {0, 4}, {4, 4}};
             raster::fillPolygon(s, points, 3, kWhite);
         },
         {"......",
          "#.....",
          "##....",
          "###...",
          "......"}},
        {"no points, one point, two points", 5, 3, 255,
         [](const DrawState& s) {
             const Point points[] = {{0, 0}, {4, 2}};
             raster::fillPolygon(s, points, 0, kWhite);
             raster::fillPolygon(s, points + 1, 1, kWhite);
             // Two points give the line between them. It passes halfway between rows at x = 1 and
             // x = 3 and takes the lower row each time. It also covers (4, 2), the pixel of the
             // one-point call, so that call adds nothing visible of its own.
             raster::fillPolygon(s, points, 2, kWhite);
         },
         {"#....",
          ".##..",
          "...##"}},
    });
    // clang-format on
    // A rectangle given as a polygon covers exactly the pixels of fillRect.
    auto polygon = filledSurface(24, 24, 0), rectangle = filledSurface(24, 24, 0);
    DrawState state = stateOn(*polygon);
    const Point corners[] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    // Both shapes leave out the right and bottom edges, so the corners at 20 reach only pixel 19
    // in either.
    raster::fillPolygon(state, corners, 4, kWhite);
    state.target = rectangle.get();
    raster::fillRect(state, 10, 10, 20, 20, kWhite);
    EXPECT_TRUE(samePixels(*polygon, *rectangle));
}

}  // namespace
