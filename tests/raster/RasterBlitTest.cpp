// Blits: source rectangles cut to the image, clipping with colour key, stretching by
// two and mirroring, rotation by quarter turns, and odd widths whose rows are padded.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "raster/Raster.h"
#include "raster/RasterGeometry.h"
#include "raster/RasterGrid.h"

namespace {

// An image whose every pixel differs, with the key colour 0xF81F on one diagonal in seven.
std::unique_ptr<Surface> patternImage(int width, int height) {
    auto image = filledSurface(width, height, 0);
    image->colourKey = 0xF81F;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image->row(y)[x] = (x + y) % 7 == 0 ? 0xF81F : static_cast<uint16_t>(x * 64 + y + 1);
        }
    }
    return image;
}

// The target expected after drawing: `background` where `sample` gives no pixel.
std::unique_ptr<Surface> expectedTarget(int width, int height, uint16_t background,
                                        const std::function<int(int, int)>& sample) {
    auto expected = filledSurface(width, height, background);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int colour = sample(x, y);
            if (colour >= 0 && colour != 0xF81F)
                expected->row(y)[x] = static_cast<uint16_t>(colour);
        }
    }
    return expected;
}

TEST(RasterBlit, ClippedKeyedBlitDrawsTheVisibleCorner) {
    auto image = patternImage(32, 32);
    auto target = filledSurface(40, 40, 0x1234);
    raster::blit(stateOn(*target), -8, -8, *image, Rect{0, 0, 32, 32});
    auto expected = expectedTarget(40, 40, 0x1234, [&](int x, int y) {
        return x < 24 && y < 24 ? image->row(y + 8)[x + 8] : -1;
    });
    EXPECT_TRUE(samePixels(*target, *expected));
}

TEST(RasterBlit, SourceRectangleIsCutToTheImage) {
    // clang-format off
    const Grid image = {"RGBY",
                        "CMWR",
                        "GBYC",
                        "MWRG"};
    struct Case {
        int x, y;
        Rect from;
        Grid expected;
    };
    const Case cases[] = {
        {0, 0, Rect{-2, -2, 3, 3}, {"......", "......", "..RGB.", "..CMW.", "..GBY.", "......"}},
        {0, 0, Rect{2, 2, 10, 10}, {"YC....", "RG....", "......", "......", "......", "......"}},
        {1, 0, Rect{3, 0, 1, 4}, {"......", "......", "......", "......", "......", "......"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from.left << "," << c.from.top << ","
                                          << c.from.right << "," << c.from.bottom);
        auto source = surfaceFrom(image);
        auto target = filledSurface(6, 6, 0);
        raster::blit(stateOn(*target), c.x, c.y, *source, c.from);
        EXPECT_TRUE(looksLike(*target, c.expected));
    }
}

TEST(RasterBlit, StretchDoublesAndMirrors) {
    auto image = patternImage(16, 16);
    struct Case {
        const char* name;
        Rect to, from;
        std::function<int(const Surface&, int, int)> sample;
    };
    const Case cases[] = {
        {"doubling", Rect{0, 0, 32, 32}, Rect{0, 0, 16, 16},
         [](const Surface& i, int x, int y) { return int{i.row(y / 2)[x / 2]}; }},
        {"left to right", Rect{0, 0, 16, 16}, Rect{16, 0, 0, 16},
         [](const Surface& i, int x, int y) {
             return x < 16 && y < 16 ? int{i.row(y)[15 - x]} : -1;
         }},
        {"top to bottom", Rect{0, 0, 16, 16}, Rect{0, 16, 16, 0},
         [](const Surface& i, int x, int y) {
             return x < 16 && y < 16 ? int{i.row(15 - y)[x]} : -1;
         }},
        {"halving samples odd pixels", Rect{0, 0, 8, 8}, Rect{0, 0, 16, 16},
         [](const Surface& i, int x, int y) {
             return x < 8 && y < 8 ? int{i.row(2 * y + 1)[2 * x + 1]} : -1;
         }},
        {"empty destination", Rect{0, 0, 0, 16}, Rect{0, 0, 16, 16},
         [](const Surface&, int, int) { return -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = filledSurface(32, 32, 0x1234);
        raster::blitStretched(stateOn(*target), c.to, *image, c.from);
        auto expected =
            expectedTarget(32, 32, 0x1234, [&](int x, int y) { return c.sample(*image, x, y); });
        EXPECT_TRUE(samePixels(*target, *expected));
    }
    // Two pixels onto three: the step 2048 / 3 is truncated toward zero (682, or -682 when
    // mirrored), so the middle sample stays on the first pixel read. Samples that fall
    // outside the image are skipped, not clamped.
    struct Row {
        Rect from;
        int width;
        const char* expected;
    };
    const Row rows[] = {
        {Rect{0, 0, 2, 1}, 3, "RRG."},
        {Rect{2, 0, 0, 1}, 3, "GGR."},
        {Rect{-2, 0, 2, 1}, 4, "..RG"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        auto small = surfaceFrom({"RG"});
        auto target = filledSurface(4, 1, 0);
        raster::blitStretched(stateOn(*target), Rect{0, 0, row.width, 1}, *small, row.from);
        EXPECT_TRUE(looksLike(*target, {row.expected}));
    }
}

// The turn's factors: cosine and sine of the negated angle, narrowed to single precision
// before the multiplication by 1024 (also single precision), then truncated. So a
// quarter turn gives exactly -1024, and 60 degrees (an angle a little above pi / 3 in
// single precision) gives 511. The radius is that of the image's half diagonal, plus 1.
TEST(RasterBlit, RotationFactorsAndRadius) {
    struct Case {
        int degrees;
        int width, height;
        int64_t c, s, radius;
    };
    const Case cases[] = {
        {0, 4, 4, 1024, 0, 3},    {60, 16, 16, 511, -886, 12}, {90, 11, 7, 0, -1024, 7},
        {180, 1, 1, -1024, 0, 1}, {270, 2, 8, 0, 1024, 5},     {300, 3, 3, 511, 886, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " degrees");
        // The angle as the script host's table holds it.
        const float angle = static_cast<float>(c.degrees) * 0.017453292f;
        raster::detail::Rotation rotation;
        ASSERT_TRUE(raster::detail::rotationFor(angle, c.width, c.height, rotation));
        EXPECT_EQ(rotation.c, c.c);
        EXPECT_EQ(rotation.s, c.s);
        EXPECT_EQ(rotation.radius, c.radius);
    }
}

TEST(RasterBlit, RotationByQuarterTurns) {
    // Sixteen colours named 'a' .. 'p'.
    Palette letters = basicPalette();
    for (int i = 0; i < 16; ++i)
        letters[static_cast<char>('a' + i)] = static_cast<uint16_t>(0x0801 + i);
    auto image = surfaceFrom({"abcd", "efgh", "ijkl", "mnop"}, letters);
    // clang-format off
    struct Case {
        int degrees;
        Grid expected;
    };
    const Case cases[] = {
        {0, {"......", ".abcd.", ".efgh.", ".ijkl.", ".mnop.", "......"}},
        {90, {"......", ".dhlp.", ".cgko.", ".bfjn.", ".aeim.", "......"}},  // Right edge on top.
        {180, {"......", ".ponm.", ".lkji.", ".hgfe.", ".dcba.", "......"}},
        {270, {"......", ".miea.", ".njfb.", ".okgc.", ".plhd.", "......"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " degrees");
        // Angles as the script host's table holds them: degrees times pi / 180 in single precision.
        const float angle = static_cast<float>(c.degrees) * (static_cast<float>(M_PI) / 180.0f);
        auto target = filledSurface(6, 6, 0);
        raster::blitRotated(stateOn(*target), 3, 3, angle, *image);
        EXPECT_TRUE(looksLike(*target, c.expected, letters));
    }
}

// Rows of odd-width surfaces end in a padding pixel. Blits address rows by the stride and
// never read or write the padding: it is set to a colour found nowhere else.
TEST(RasterBlit, OddWidthRowsUseTheStride) {
    constexpr uint16_t kSourcePadding = 0xDEAD, kTargetPadding = 0xBEEF;
    auto image = filledSurface(5, 3, 0, kSourcePadding);
    const Grid picture = {"RGBYC", "MWRGB", "YCMWR"};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) image->row(y)[x] = basicPalette().at(picture[y][x]);
    }
    ASSERT_EQ(image->stride, 12);
    const std::function<void(const DrawState&)> draws[] = {
        [&](const DrawState& s) {
            raster::blit(s, 1, 1, *image, Rect{0, 0, 5, 3});
        },
        [&](const DrawState& s) {
            raster::blitStretched(s, Rect{0, 0, 7, 5}, *image, Rect{0, 0, 6, 4});
        },
        [&](const DrawState& s) { raster::blitRotated(s, 3, 2, 0.3f, *image); },
        [&](const DrawState& s) { raster::blitRotated(s, 3, 2, 2.0f, *image); },
    };
    for (size_t i = 0; i < std::size(draws); ++i) {
        SCOPED_TRACE(::testing::Message() << "draw " << i);
        auto target = filledSurface(7, 5, 0, kTargetPadding);
        draws[i](stateOn(*target));
        for (int y = 0; y < 5; ++y) {
            EXPECT_EQ(target->row(y)[7], kTargetPadding) << "row " << y;
            for (int x = 0; x < 7; ++x)
                EXPECT_NE(target->row(y)[x], kSourcePadding) << x << ", " << y;
        }
        if (i == 0) {
            EXPECT_TRUE(
                looksLike(*target, {".......", ".RGBYC.", ".MWRGB.", ".YCMWR.", "......."}));
        }
    }
}

}  // namespace
