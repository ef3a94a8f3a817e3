// The fast raster paths against the plain per-pixel reference on random cases (fixed
// seed, every ink: opaque, blended, no-op and per-pixel hook, random clips), plus the
// cases no reference is needed for: empty clips and extreme coordinates.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>

#include "raster/Raster.h"
#include "raster/RasterGrid.h"
#include "raster/RasterReference.h"

namespace {

// A hook whose result depends on both colours, so repeated writes show.
class MixShader : public PixelShader {
  public:
    // The arithmetic runs in int and the cast keeps the low 16 bits, so an overflowing sum wraps.
    // With source 0xFFFF on destination 0x0841 the first write gives (0xFFFF ^ 0x0420) + 1 =
    // 0xFBE0, and a second write over that gives 0x8210, so a pixel written twice differs from one
    // written once.
    uint16_t shade(uint16_t source, uint16_t destination) override {
        return static_cast<uint16_t>((source ^ (destination >> 1)) + 1);
    }
};

// One drawing call, made once through the fast core and once through the reference.
using Draw = std::function<void(const DrawState&, bool fast)>;

// The arguments are taken by value and copied into the closure, so a Draw can be called after the
// caller's locals are gone. A surface is passed through std::cref, which copies only the
// reference, so that surface has to outlive the Draw.
template <typename Fast, typename Plain, typename... Args>
Draw both(Fast fast, Plain plain, Args... args) {
    return [=](const DrawState& s, bool useFast) {
        if (useFast) {
            fast(s, args...);
        } else {
            plain(s, args...);
        }
    };
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.left << "," << r.top << "," << r.right << "," << r.bottom;
}

// Picks one primitive with its arguments and appends a description to what, which becomes the
// failure message. Nothing is drawn here. The arguments are fixed when the Draw is built, so the
// fast and the reference call get the same ones.
Draw randomDraw(Random& random, const Surface& image, std::ostringstream& what) {
    namespace ref = raster::reference;
    // Mostly near the target, sometimes well outside it.
    auto coord = [&random] {
        // The usual range spans every column of the widest target, 37 pixels, and passes the left
        // and top edges. About one coordinate in ten may lie up to 400 away, which gives long
        // lines and shapes that miss the target.
        return random.in(0, 9) == 0 ? random.in(-400, 400) : random.in(-12, 36);
    };
    const int a = coord(), b = coord(), c = coord(), d = coord();
    const uint16_t colour = random.colour();
    // Corners are not sorted, so a rectangle may be empty or have its right before its left, and
    // both paths must treat that alike. Braces evaluate the calls from left to right, which keeps
    // the order of the random values fixed.
    const Rect r1{coord(), coord(), coord(), coord()}, r2{coord(), coord(), coord(), coord()};
    // Includes negative radii and zero as well as circles wider than the target.
    const int radius = random.in(-2, 40);
    // A quarter of the angles are whole quarter turns, 0 to 3 of them. The rest lie between -7 and
    // 7 radians in steps of a thousandth, which is more than a full turn either way.
    const float angle = random.in(0, 3) == 0 ? static_cast<float>(random.in(0, 3)) * 1.5707964f
                                             : static_cast<float>(random.in(-7000, 7000)) / 1000.0f;
    // Shared ownership, because the polygon closure below outlives this function and std::function
    // may copy it. Zero to six points include the counts too small to enclose an area.
    auto points = std::make_shared<std::vector<Point>>(random.in(0, 6));
    for (Point& p : *points) p = Point{coord(), coord()};
    const Surface& img = image;

    // Polygons own two of the thirteen values, since they split again into outline and fill. Value
    // 11 has no label and reaches the default, the rotation.
    switch (random.in(0, 12)) {
        case 0:
            what << "pixel " << a << "," << b;
            return both(raster::pixel, ref::pixel, a, b, colour);
        case 1:
            what << "run " << a << "," << b << " width " << c;
            return both(raster::run, ref::run, a, b, c, colour);
        case 2:
            what << "line " << a << "," << b << " to " << c << "," << d;
            return both(raster::line, ref::line, a, b, c, d, colour);
        case 3:
            what << "rect " << a << "," << b << "," << c << "," << d;
            return both(raster::rect, ref::rect, a, b, c, d, colour);
        case 4:
            what << "fillRect " << a << "," << b << "," << c << "," << d;
            return both(raster::fillRect, ref::fillRect, a, b, c, d, colour);
        case 5:
            what << "circle " << a << "," << b << " radius " << radius;
            return both(raster::circle, ref::circle, a, b, radius, colour);
        case 6:
            what << "fillCircle " << a << "," << b << " radius " << radius;
            return both(raster::fillCircle, ref::fillCircle, a, b, radius, colour);
        case 7:
        case 8: {
            const bool fill = random.in(0, 1) == 1;
            what << (fill ? "fillPolygon" : "polygon");
            for (const Point& p : *points) what << " " << p.x << "," << p.y;
            const int n = static_cast<int>(points->size());
            // Written out instead of using both(), which would store only the raw data pointer.
            // Capturing the shared pointer keeps the points alive as long as the Draw.
            return [=](const DrawState& s, bool useFast) {
                // Fill was settled when the case was made, while useFast is chosen at each call.
                // The four functions need one common signature for this expression to compile.
                const auto draw = fill ? (useFast ? raster::fillPolygon : ref::fillPolygon)
                                       : (useFast ? raster::polygon : ref::polygon);
                draw(s, points->data(), n, colour);
            };
        }
        case 9:
            what << "blit at " << a << "," << b << " from " << r1;
            return both(raster::blit, ref::blit, a, b, std::cref(img), r1);
        case 10:
            what << "blitStretched to " << r1 << " from " << r2;
            return both(raster::blitStretched, ref::blitStretched, r1, std::cref(img), r2);
        case 12:
            what << "clear";
            return both(raster::clear, ref::clear, colour);
        default:
            what << "blitRotated at " << a << "," << b << " angle " << angle;
            return both(raster::blitRotated, ref::blitRotated, a, b, angle, std::cref(img));
    }
}

// Each case draws the same call on a target and on a copy of it, then compares the two. One
// generator feeds all cases, so case i depends on every value taken before it: to replay a single
// case, the earlier ones still have to be generated. The first mismatch ends the test.
TEST(RasterReference, FastPathsMatchThePlainReference) {
    Random random(20240611);
    MixShader shader;
    // Indexed by ink 0 to 10, so the eleven entries go with the special values 11 and 12 below.
    // Adding an alpha means moving both of those and the range that ink is taken from.
    const uint8_t alphas[] = {0, 3, 4, 7, 8, 100, 128, 200, 251, 252, 255};
    for (int i = 0; i < 10000; ++i) {
        const int width = random.in(1, 37), height = random.in(1, 19);
        auto target = randomSurface(random, width, height, false);
        auto image =
            randomSurface(random, random.in(1, 14), random.in(1, 14), random.in(0, 3) != 0);
        DrawState state = stateOn(*target);
        std::ostringstream what;
        // 0 to 10 take a listed alpha, 11 takes a random one and 12 installs the shader, leaving
        // alpha as stateOn set it.
        const int ink = random.in(0, 12);
        if (ink == 12) {
            state.shader = &shader;
            what << "shader, ";
        } else {
            state.alpha = ink == 11 ? static_cast<uint8_t>(random.in(0, 255)) : alphas[ink];
            what << "alpha " << int{state.alpha} << ", ";
        }
        if (random.in(0, 2) == 0) {
            // A clip rectangle inside the target, possibly empty.
            const int l = random.in(0, width), t = random.in(0, height);
            // Right and bottom start from l and t, so the clip is never reversed and never leaves
            // the target. If l equals width, right can only be width too and the clip is empty.
            state.clip = Rect{l, t, random.in(l, width), random.in(t, height)};
            what << "clip " << state.clip << ", ";
        }
        const Draw draw = randomDraw(random, *image, what);
        // The copy has to be taken before the fast draw, or the reference would start from pixels
        // already drawn on.
        auto expected = copyOf(*target);
        // Copying the whole state keeps alpha, clip and shader equal, and only the target differs.
        // Both can share one MixShader because it holds no fields of its own.
        DrawState referenceState = state;
        referenceState.target = expected.get();
        draw(state, true);
        draw(referenceState, false);
        ASSERT_TRUE(samePixels(*target, *expected))
            << "case " << i << " on " << width << "x" << height << ": " << what.str();
    }
}

// Large shapes partly on the target, where the fast paths skip most of the shape.
TEST(RasterReference, LargeShapesMatchThePlainReference) {
    namespace ref = raster::reference;
    // Each shape is far larger than the 31 x 17 target yet crosses it. The first circle reaches
    // column -1990 + 2000 = 10, and the first filled circle has its top near row 1208 - 1200 = 8.
    const Draw draws[] = {
        both(raster::line, ref::line, -3000, -370, 2900, 370, 0xFFFF),
        both(raster::line, ref::line, 7, -5000, 20, 4000, 0xFFFF),
        both(raster::circle, ref::circle, -1990, 10, 2000, 0xFFFF),
        both(raster::circle, ref::circle, 15, 1510, 1500, 0xFFFF),
        both(raster::fillCircle, ref::fillCircle, 20, 1208, 1200, 0xFFFF),
        both(raster::fillCircle, ref::fillCircle, 1220, 5, 1200, 0xFFFF),
    };
    for (size_t i = 0; i < std::size(draws); ++i) {
        SCOPED_TRACE(::testing::Message() << "draw " << i);
        auto fast = filledSurface(31, 17, 0x0841), plain = filledSurface(31, 17, 0x0841);
        DrawState state = stateOn(*fast);
        // Half blending shows a pixel that one path writes twice and the other once, which opaque
        // white would hide.
        state.alpha = 128;
        draws[i](state, true);
        state.target = plain.get();
        draws[i](state, false);
        EXPECT_TRUE(samePixels(*fast, *plain));
        // Two untouched targets would also compare equal, so at least one of the 527 pixels must
        // have lost the background colour.
        EXPECT_LT(countOf(*fast, 0x0841), 31 * 17) << "the case should touch the target";
    }
}

// Every primitive once, white, on whatever state it is given.
void drawEverything(const DrawState& s, const Surface& image) {
    // All shapes here lie on the 8 x 8 target, so if nothing is drawn, the cause is the state and
    // not the coordinates. The image must be at least 4 x 4 to fill the source rectangles.
    const Point points[] = {{1, 1}, {6, 2}, {3, 6}};
    raster::pixel(s, 3, 3, 0xFFFF);
    raster::run(s, 0, 3, 8, 0xFFFF);
    raster::line(s, 0, 0, 7, 7, 0xFFFF);
    raster::rect(s, 1, 1, 6, 6, 0xFFFF);
    raster::fillRect(s, 0, 0, 8, 8, 0xFFFF);
    raster::circle(s, 4, 4, 3, 0xFFFF);
    raster::fillCircle(s, 4, 4, 3, 0xFFFF);
    raster::polygon(s, points, 3, 0xFFFF);
    raster::fillPolygon(s, points, 3, 0xFFFF);
    raster::fillPolygon(s, points, 1, 0xFFFF);
    raster::blit(s, 0, 0, image, Rect{0, 0, 4, 4});
    raster::blitStretched(s, Rect{0, 0, 8, 8}, image, Rect{0, 0, 4, 4});
    raster::blitRotated(s, 4, 4, 0.5f, image);
}

TEST(RasterClip, EmptyClipDrawsNothingButClearStillClears) {
    auto image = filledSurface(4, 4, 0xFFFF);
    // A rectangle without any size, one whose left lies beyond its right, and one with full height
    // but no width.
    const Rect clips[] = {Rect{3, 3, 3, 3}, Rect{5, 2, 1, 6}, Rect{0, 0, 0, 8}};
    for (const Rect& clip : clips) {
        SCOPED_TRACE(::testing::Message() << "clip " << clip.left << "," << clip.top << ","
                                          << clip.right << "," << clip.bottom);
        auto target = filledSurface(8, 8, 0);
        DrawState state = stateOn(*target);
        state.clip = clip;
        drawEverything(state, *image);
        EXPECT_EQ(countOf(*target, 0), 64);
        // The state still has the empty clip, so this shows that clear does not look at it.
        raster::clear(state, 0x1234);
        EXPECT_EQ(countOf(*target, 0x1234), 64);
    }
    // Nothing at all without a target.
    DrawState none;
    // There is nothing to compare here: the calls only have to return.
    drawEverything(none, *image);
    raster::clear(none, 0);
}

TEST(RasterClip, ExtremeCoordinatesStayInside) {
    constexpr int kMin = INT_MIN, kMax = INT_MAX;
    auto image = filledSurface(4, 4, 0xFFFF);
    const Point square[] = {{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}};
    const Point triangle[] = {{kMin, kMax}, {kMax, kMax}, {0, kMin}};
    const Point wild[] = {{kMin, 3}, {kMax, kMax}, {5, kMin}, {kMax, 2}};
    struct Case {
        const char* name;
        std::function<void(const DrawState&)> draw;
        // Counts exact 0xFFFF, which works because the cases draw white on a black target.
        int white;  // Pixels expected white on the 7 x 8 target; -1 when any number will do.
    };
    // The expected counts follow from the geometry. The first run ends at kMin + kMax = -1, just
    // left of column 0. The rect from the corner shows 7 pixels of its top row and 8 of its left
    // column, sharing one, so 14. The line beside the target keeps x + y = -1, which no pixel on
    // it satisfies. The circle touching column 0 is so large that its edge stays in that column
    // for all 8 rows.
    const Case cases[] = {
        {"pixel", [](const DrawState& s) { raster::pixel(s, kMin, kMax, 0xFFFF); }, 0},
        {"run ending left of the target",
         [](const DrawState& s) { raster::run(s, kMin, 0, kMax, 0xFFFF); }, 0},
        {"run across the target", [](const DrawState& s) { raster::run(s, -5, 3, kMax, 0xFFFF); },
         7},
        {"run from the far right",
         [](const DrawState& s) { raster::run(s, kMax, 3, kMax, 0xFFFF); }, 0},
        {"diagonal line",
         [](const DrawState& s) { raster::line(s, kMin, kMin, kMax, kMax, 0xFFFF); }, 7},
        {"horizontal line", [](const DrawState& s) { raster::line(s, kMax, 0, kMin, 0, 0xFFFF); },
         7},
        {"line beside the target",
         [](const DrawState& s) { raster::line(s, kMin, kMax, kMax, kMin, 0xFFFF); }, 0},
        {"rect around the target",
         [](const DrawState& s) { raster::rect(s, kMin, kMin, kMax, kMax, 0xFFFF); }, 0},
        {"rect from the corner",
         [](const DrawState& s) { raster::rect(s, 0, 0, kMax, kMax, 0xFFFF); }, 14},
        {"fillRect",
         [](const DrawState& s) { raster::fillRect(s, kMin, kMin, kMax, kMax, 0xFFFF); }, 56},
        {"circle around the target",
         [](const DrawState& s) { raster::circle(s, 0, 0, kMax, 0xFFFF); }, 0},
        {"circle touching column 0",
         [](const DrawState& s) { raster::circle(s, kMax, 4, kMax, 0xFFFF); }, 8},
        {"fillCircle over the target",
         [](const DrawState& s) { raster::fillCircle(s, 0, 0, kMax, 0xFFFF); }, 56},
        {"fillCircle beside the target",
         [](const DrawState& s) { raster::fillCircle(s, kMin, kMin, kMax, 0xFFFF); }, 0},
        {"polygon", [&](const DrawState& s) { raster::polygon(s, wild, 4, 0xFFFF); }, -1},
        {"fillPolygon square",
         [&](const DrawState& s) { raster::fillPolygon(s, square, 4, 0xFFFF); }, 56},
        {"fillPolygon triangle",
         [&](const DrawState& s) { raster::fillPolygon(s, triangle, 3, 0xFFFF); }, 56},
        {"fillPolygon crossed",
         [&](const DrawState& s) { raster::fillPolygon(s, wild, 4, 0xFFFF); }, -1},
        {"blit far away",
         [&](const DrawState& s) {
             raster::blit(s, kMax, kMax, *image, Rect{0, 0, 4, 4});
         },
         0},
        {"blit of a huge source rectangle",
         [&](const DrawState& s) {
             // Image pixel (0, 0) lies 2^31 from the left of the source rectangle, and kMin + 2^31
             // = 0, so the 4 x 4 image lands on the target's corner and gives 16 pixels. That
             // offset itself does not fit in an int.
             raster::blit(s, kMin, kMin, *image, Rect{kMin, kMin, kMax, kMax});
         },
         16},
        {"stretch onto a huge rectangle",
         [&](const DrawState& s) {
             raster::blitStretched(s, Rect{kMin, kMin, kMax, kMax}, *image, Rect{0, 0, 4, 4});
         },
         56},
        {"stretch from a huge rectangle",
         [&](const DrawState& s) {
             raster::blitStretched(s, Rect{0, 0, 8, 8}, *image, Rect{kMin, kMin, kMax, kMax});
         },
         -1},
        {"stretch reversed and huge",
         [&](const DrawState& s) {
             raster::blitStretched(s, Rect{kMin, 0, kMax, 8}, *image, Rect{kMax, kMax, kMin, kMin});
         },
         -1},
        {"rotation far away",
         [&](const DrawState& s) { raster::blitRotated(s, kMin, kMax, 1.0f, *image); }, 0},
        {"rotation by no number",
         [&](const DrawState& s) { raster::blitRotated(s, 4, 4, std::nanf(""), *image); }, 0},
        {"rotation by infinity",
         [&](const DrawState& s) { raster::blitRotated(s, 4, 4, INFINITY, *image); }, 0},
        {"rotation by a huge angle",
         [&](const DrawState& s) { raster::blitRotated(s, 4, 4, 1e30f, *image); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seven pixels wide, so every row ends in a padding pixel that must stay as it is.
        auto target = filledSurface(7, 8, 0, 0x5A5A);
        c.draw(stateOn(*target));
        // Cases marked -1 still go through the padding check below, so they do test that nothing
        // is written past a row's end.
        if (c.white >= 0) {
            EXPECT_EQ(countOf(*target, 0xFFFF), c.white);
        }
        for (int y = 0; y < 8; ++y) EXPECT_EQ(target->row(y)[7], 0x5A5A) << "padding of row " << y;
    }
}

}  // namespace
