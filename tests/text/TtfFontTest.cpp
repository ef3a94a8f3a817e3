// The TrueType engine on small displays: the glyph blend, face loading, size caches,
// measuring, glyph placement from the baseline, clipping, blending and 1-bit faces.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdint>

#include "raster/Display.h"
#include "text/GlyphShader.h"
#include "text/TextTestSupport.h"
#include "text/TtfFont.h"

namespace {
// The blend written one channel at a time with floor division.
uint16_t referenceBlend(uint16_t s, uint16_t d, int v) {
    // C++ division drops the fraction toward zero, so a negative product is rounded by hand. For 0
    // over 31 at weight 31 the product is -961, which gives -(992 / 32) = -31 and a result of 0;
    // plain division would give -30 and leave 1.
    auto mix = [](int sc, int dc, int weight, int scale) {
        const int num = (sc - dc) * weight;
        const int floored = num >= 0 ? num / scale : -((-num + scale - 1) / scale);
        return dc + floored;
    };
    // Red and blue use the top five bits of the coverage and green the top six. The weight thus
    // reaches 31 of 32 or 63 of 64 at most, never the whole.
    const int r = mix(s >> 11, d >> 11, v >> 3, 32);
    const int g = mix((s >> 5) & 63, (d >> 5) & 63, v >> 2, 64);
    const int b = mix(s & 31, d & 31, v >> 3, 32);
    return static_cast<uint16_t>(r * 2048 + g * 32 + b);
}

TEST(GlyphBlend, KnownValues) {
    struct Case {
        uint16_t source, destination;
        uint8_t coverage;
        uint16_t expected;
    };
    // For white over black at 255, red and blue give 31 * 31 / 32 = 30 and green 63 * 63 / 64 =
    // 62, which packs to 0xF7DE. Later tests look for that value as fully covered white ink on
    // black.
    const Case cases[] = {
        {0xFFFF, 0x0000, 255, 0xF7DE},  // Full coverage stops short of the source.
        {0xFFFF, 0x0000, 128, 0x7BEF},
        {0x0000, 0xFFFF, 255, 0x0000},  // Rounding goes toward negative infinity...
        {0x0000, 0xFFFF, 128, 0x7BEF},  // ...so darkening meets brightening halfway.
        {0xF800, 0x001F, 255, 0xF000},  // Red over blue: the channels do not bleed.
        {0x1234, 0xABCD, 0, 0xABCD},
        {0xFFFF, 0x0000, 7, 0x0000},  // A 6-bit weight of 1 still rounds to nothing.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.source << " over " << c.destination
                                        << " at " << std::dec << int{c.coverage});
        EXPECT_EQ(glyphBlend(c.source, c.destination, c.coverage), c.expected);
    }
}

TEST(GlyphBlend, PackedFormMatchesPerChannelForm) {
    // A fixed seed gives the same colour pairs on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The upper half is used because the low bits of such a generator repeat after short
        // periods.
        return static_cast<uint16_t>(seed >> 16);
    };
    // Each of the 300 pairs is tried at all 256 coverages, 76,800 comparisons in all.
    for (int pair = 0; pair < 300; ++pair) {
        const uint16_t s = next(), d = next();
        for (int v = 0; v < 256; ++v)
            ASSERT_EQ(glyphBlend(s, d, static_cast<uint8_t>(v)), referenceBlend(s, d, v))
                << std::hex << s << " over " << d << " at " << std::dec << v;
    }
}

// Holds the FreeType library, the archive and the log for one test. Each TtfFont is a local of the
// test body, so it is destroyed before TearDown closes the library. Keep that order, because
// FT_Done_FreeType also destroys any face still open.
class TtfFontTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&library), 0); }
    void TearDown() override { FT_Done_FreeType(library); }

    // A fresh display filled with `background`.
    static std::unique_ptr<Display> blankDisplay(uint16_t background = 0x0000) {
        // The pixels are written straight to the buffer, so the clip and blending of the new
        // display stay untouched.
        auto display = Display::create(40, 40);
        Surface& s = display->backBuffer();
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) s.row(y)[x] = background;
        return display;
    }

    FT_Library library = nullptr;
    // The archive is built with the fixture, before SetUp, so loadFace can find these entries from
    // the first line of a test.
    ScopedArchive archive{{
        {"DejaVuSans.ttf", dejaVuBytes(), false},
        {"nocmap.ttf", dejaVuWithoutCharmap(), false},
        {"tiny.bdf", bytesOf(tinyBitmapFace()), false},
        {"garbage.ttf", bytesOf("this is not a font at all"), false},
    }};
    LogCapture log;
};

TEST_F(TtfFontTest, FreshFaceIsWhiteAtSixteenPixels) {
    TtfFont font(library);
    ASSERT_TRUE(font.loadFace("DejaVuSans.ttf"));
    EXPECT_EQ(log.count("FONT FACE LOADED!"), 1);
    EXPECT_EQ(log.count("CREATED FAMILY FONT CACHE: 16, 0"), 1);
    EXPECT_EQ(font.textColour(), 0xFFFF);
    // Hinted advances of DejaVu Sans at 16 pixels: A 11, I 5, space 5.
    EXPECT_EQ(font.drawText(nullptr, 0, 0, "A", 1), 11);
    // 11 + 5 + 5 + 11 = 32; a null display means measuring only.
    EXPECT_EQ(font.drawText(nullptr, 0, 0, "AI A", 4), 32);
    EXPECT_EQ(font.drawText(nullptr, 0, 0, "", 0), 0);
    // The text ends at its first zero byte.
    EXPECT_EQ(font.drawText(nullptr, 0, 0, "I\0A", 3), 5);
    // Drawing uses the glyphs measuring rendered.
    const int rendered = log.countStartingWith("CACHED CHAR ");
    EXPECT_EQ(rendered, 3);
    auto display = blankDisplay();
    EXPECT_EQ(font.drawText(display.get(), 0, 20, "AI A", 4), 32);
    EXPECT_EQ(log.countStartingWith("CACHED CHAR "), rendered);
}

TEST_F(TtfFontTest, SizeCachesAreMadeOnlyForNewSizes) {
    TtfFont font(library);
    ASSERT_TRUE(font.loadFace("DejaVuSans.ttf"));
    // Drops the line for the 16-pixel cache made by loadFace. The log therefore counts two new
    // caches below, while the font itself holds three.
    log.clear();
    EXPECT_TRUE(font.setSize(16, 0, 0xFFFF));  // The size of the fresh face.
    EXPECT_EQ(font.drawText(nullptr, 0, 0, "AI", 2), 16);
    EXPECT_EQ(log.countStartingWith("CACHED CHAR "), 2);
    EXPECT_TRUE(font.setSize(24, 0, 0xF800));
    const int32_t at24 = font.drawText(nullptr, 0, 0, "AI", 2);
    EXPECT_GT(at24, 16);
    EXPECT_TRUE(font.setSize(32, 0, 0x07E0));
    EXPECT_TRUE(font.setSize(24, 0, 0x001F));
    // The colour follows the latest setSize even when the size already has its cache.
    EXPECT_EQ(font.textColour(), 0x001F);
    EXPECT_EQ(font.drawText(nullptr, 0, 0, "AI", 2), at24);
    EXPECT_EQ(log.count("CREATED FAMILY FONT CACHE: 24, 0"), 1);
    EXPECT_EQ(log.count("CREATED FAMILY FONT CACHE: 32, 0"), 1);
    EXPECT_EQ(log.countStartingWith("CREATED FAMILY FONT CACHE"), 2);
    // A and I at 16 and at 24; the second measure at 24 rendered nothing.
    EXPECT_EQ(log.countStartingWith("CACHED CHAR "), 4);
    EXPECT_EQ(font.sizeCacheCount(), 3u);
}

TEST_F(TtfFontTest, UnusableSizesAreRefusedAndChangeNothing) {
    TtfFont font(library);
    ASSERT_TRUE(font.loadFace("DejaVuSans.ttf"));
    const FamilyFontCache* before = font.currentCache();
    // The first two are negative and the last two lie above the maximum. Each refusal must keep
    // the colour as well as the cache, so 0x1234 may not show up.
    for (int32_t size : {-1, -16, TtfFont::kMaxPixelSize + 1, INT32_MAX}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(font.setSize(size, 0, 0x1234));
        EXPECT_EQ(font.currentCache(), before);
        EXPECT_EQ(font.textColour(), 0xFFFF);
    }
    EXPECT_EQ(log.count("CANNOT SET FONT SIZE, API ERROR!"), 4);
    EXPECT_EQ(font.drawText(nullptr, 0, 0, "AI", 2), 16);
}

TEST_F(TtfFontTest, ByteTwoFiftyFiveIsSkippedWithThePenUnchanged) {
    TtfFont font(library);
    ASSERT_TRUE(font.loadFace("DejaVuSans.ttf"));
    // The hex escape ends at the I, which is no hex digit; a letter from A to F there would be
    // taken into it. The width is 11 + 5, with nothing for byte 255.
    EXPECT_EQ(font.drawText(nullptr, 0, 0, "A\xffI", 3), 16);
    EXPECT_EQ(log.count("DRAWCHAR CODE NOT CACHABLE 255"), 1);

    auto plain = blankDisplay(), skipped = blankDisplay();
    font.drawText(plain.get(), 2, 20, "AI", 2);
    font.drawText(skipped.get(), 2, 20, "A\xffI", 3);
    const Rect all{0, 0, 40, 40};
    // Partly covered pixels all turn into '?', so the comparison covers the glyph's shape and
    // place but not its exact edge shades.
    const std::map<uint16_t, char> legend{{0x0000, '.'}, {0xF7DE, '#'}};
    EXPECT_EQ(pixelGrid(skipped->backBuffer(), all, legend),
              pixelGrid(plain->backBuffer(), all, legend));
}

TEST_F(TtfFontTest, GlyphsHangFromTheBaselineWithTheirLeftColumnAtX) {
    TtfFont font(library);
    ASSERT_TRUE(font.loadFace("DejaVuSans.ttf"));
    auto display = blankDisplay();
    // At 16 pixels the I is a 3 x 12 bitmap whose middle column is fully covered and
    // whose top lies 12 rows above the baseline; its bearing of 1 pixel is not applied.
    ASSERT_TRUE(font.drawChar(display.get(), 10, 20, 'I'));
    const Surface& s = display->backBuffer();
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            // Twelve rows above the baseline at 20 are rows 8 to 19, so the baseline row itself
            // stays empty.
            const bool inside = x >= 10 && x <= 12 && y >= 8 && y <= 19;
            if (!inside) {
                EXPECT_EQ(s.row(y)[x], 0x0000);
            } else if (x == 11) {
                EXPECT_EQ(s.row(y)[x], 0xF7DE);
            } else {
                // The side columns are covered only in part, so they are neither ground nor full
                // ink.
                EXPECT_NE(s.row(y)[x], 0x0000);
                EXPECT_NE(s.row(y)[x], 0xF7DE);
            }
        }
    }
    // The full stop's two rows sit directly on the baseline; a space draws nothing.
    auto dot = blankDisplay();
    ASSERT_TRUE(font.drawChar(dot.get(), 10, 20, '.'));
    ASSERT_TRUE(font.drawChar(dot.get(), 20, 20, ' '));
    // These starting values lie outside the display, so a full stop that drew nothing would fail
    // both checks.
    int inkTop = 40, inkBottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (dot->backBuffer().row(y)[x] != 0) {
                EXPECT_LT(x, 20) << "the space drew at " << x << "," << y;
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
    EXPECT_EQ(inkTop, 18);
    EXPECT_EQ(inkBottom, 19);
}

TEST_F(TtfFontTest, ColouredGlyphOverColouredGround) {
    TtfFont font(library);
    ASSERT_TRUE(font.loadFace("DejaVuSans.ttf"));
    ASSERT_TRUE(font.setSize(16, 0, 0xF800));
    auto display = blankDisplay(0x001F);
    ASSERT_TRUE(font.drawChar(display.get(), 10, 20, 'I'));
    // Red gives 31 * 31 / 32 = 30, which is 0xF000 in place, and the blue of the ground falls to
    // 0.
    EXPECT_EQ(display->backBuffer().row(15)[11], 0xF000);
    // Column 13 is the first past the 3-pixel glyph and keeps the ground.
    EXPECT_EQ(display->backBuffer().row(15)[13], 0x001F);
}

TEST_F(TtfFontTest, ClipRectangleCutsTheGlyph) {
    TtfFont font(library);
    ASSERT_TRUE(font.loadFace("DejaVuSans.ttf"));
    auto whole = blankDisplay(), clipped = blankDisplay();
    // Cuts off the glyph's left column and its top four rows, 8 to 11. The right and bottom bounds
    // are the display's own.
    clipped->setClip(Rect{11, 12, 40, 40});
    font.drawChar(whole.get(), 10, 20, 'I');
    font.drawChar(clipped.get(), 10, 20, 'I');
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool kept = x >= 11 && y >= 12;
            ASSERT_EQ(clipped->backBuffer().row(y)[x],
                      kept ? whole->backBuffer().row(y)[x] : 0x0000)
                << "pixel " << x << "," << y;
        }
    // Drawing off every edge writes nothing and does not fail.
    EXPECT_TRUE(font.drawChar(clipped.get(), -100, 5, 'I'));
    EXPECT_TRUE(font.drawChar(clipped.get(), INT32_MAX, INT32_MIN, 'I'));
    // The result is the sum of the advances, 4 * 5 = 20, whatever the start. Here the pen would
    // pass INT32_MAX after the first I.
    EXPECT_EQ(font.drawText(clipped.get(), INT32_MAX - 3, 20, "IIII", 4), 20);
}

TEST_F(TtfFontTest, GlyphBlendReplacesBlendingAndLeavesDrawingOpaque) {
    TtfFont font(library);
    ASSERT_TRUE(font.loadFace("DejaVuSans.ttf"));
    auto display = blankDisplay();
    display->setBlending(128);
    ASSERT_TRUE(font.drawChar(display.get(), 10, 20, 'I'));
    EXPECT_EQ(display->backBuffer().row(15)[11], 0xF7DE);
    // Drawing a glyph leaves blending at 255, not at the 128 set before, so a caller that still
    // needs its value has to set it again.
    EXPECT_EQ(display->blending(), 255);
    EXPECT_EQ(display->state().shader, nullptr);
    // Measuring touches no display state.
    display->setBlending(100);
    font.drawText(nullptr, 0, 0, "I", 1);
    EXPECT_EQ(display->blending(), 100);
}

TEST_F(TtfFontTest, OneBitGlyphsBecomeFullCoverage) {
    TtfFont font(library);
    // The face has only an 8-pixel strike: the fresh size of 16 is refused, so
    // nothing can be drawn until a size it has is set.
    ASSERT_TRUE(font.loadFace("tiny.bdf"));
    EXPECT_EQ(log.count("CANNOT SET FONT SIZE, API ERROR!"), 1);
    // loadFace succeeded, yet without a size the text measures 0 and logs one line for its one
    // character.
    EXPECT_EQ(font.drawText(nullptr, 0, 0, "A", 1), 0);
    EXPECT_EQ(log.count("CANNOT DRAW CHAR, FONT SIZE NOT SET!"), 1);
    ASSERT_TRUE(font.setSize(8, 0, 0xFFFF));
    auto display = blankDisplay();
    // The glyph is 3 pixels wide and the pen moves 4. Its four rows end above the baseline at 6,
    // on rows 2 to 5, and the grid shows a border of one pixel around them.
    EXPECT_EQ(font.drawText(display.get(), 2, 6, "A", 1), 4);
    EXPECT_EQ(pixelGrid(display->backBuffer(), Rect{1, 1, 6, 7}, {{0x0000, '.'}, {0xF7DE, '#'}}),
              ".....\n"
              ".###.\n"
              ".#.#.\n"
              ".###.\n"
              ".#.#.\n"
              ".....");
    // A size FreeType itself refuses keeps the size, glyphs and colour in use.
    const FamilyFontCache* at8 = font.currentCache();
    EXPECT_FALSE(font.setSize(16, 0, 0x1234));
    EXPECT_EQ(log.count("CANNOT SET FONT SIZE, API ERROR!"), 2);
    EXPECT_EQ(font.currentCache(), at8);
    EXPECT_EQ(font.textColour(), 0xFFFF);
    // Neither refusal of size 16 left a cache behind, so only the one for 8 exists.
    EXPECT_EQ(font.sizeCacheCount(), 1u);
    EXPECT_EQ(log.countStartingWith("CREATED FAMILY FONT CACHE"), 1);
    EXPECT_EQ(font.drawText(nullptr, 0, 0, "AA", 2), 8);
}

TEST_F(TtfFontTest, UnusableFacesLeaveAFontWithoutFace) {
    struct Case {
        const char* entry;
        const char* line;  // The engine's refusal, or none.
    };
    // A missing entry gets no message from the font engine, hence the null line; the other two get
    // exactly one each.
    const Case cases[] = {
        {"nocmap.ttf", "CANNOT SET ENCODING"},
        {"garbage.ttf", "CANNOT LOAD FONT FACE"},
        {"missing.ttf", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        log.clear();
        TtfFont font(library);
        EXPECT_FALSE(font.loadFace(c.entry));
        EXPECT_FALSE(font.faceLoaded());
        EXPECT_EQ(log.lines().size(), c.line ? 1u : 0u);
        if (c.line) {
            EXPECT_EQ(log.count(c.line), 1);
        }
        // After a failed load the object can still be called: setting a size and drawing return
        // false with a message, and measuring gives 0.
        EXPECT_FALSE(font.setSize(24, 0, 0));
        EXPECT_EQ(log.count("CANNOT SET FONT SIZE, FACE OR LIBRARY NOT LOADED!"), 1);
        auto display = blankDisplay();
        EXPECT_FALSE(font.drawChar(display.get(), 10, 20, 'A'));
        EXPECT_EQ(log.count("CANNOT DRAW CHAR, FACE OR LIBRARY NOT LOADED!"), 1);
        EXPECT_EQ(font.drawText(nullptr, 0, 0, "AB", 2), 0);
    }
}

TEST_F(TtfFontTest, CodesTheMapLacksDrawTheMissingGlyph) {
    TtfFont font(library);
    ASSERT_TRUE(font.loadFace("DejaVuSans.ttf"));
    // The missing glyph has an advance of its own and is cached under the code asked for, here 1.
    EXPECT_GT(font.drawText(nullptr, 0, 0, "\x01", 1), 0);
    EXPECT_EQ(log.count("CACHED CHAR 1"), 1);
}

TEST_F(TtfFontTest, ReloadingAndUnloadingReleaseEverything) {
    TtfFont font(library);
    ASSERT_TRUE(font.loadFace("DejaVuSans.ttf"));
    font.setSize(24, 0, 0);
    font.drawText(nullptr, 0, 0, "AB", 2);
    ASSERT_TRUE(font.loadFace("DejaVuSans.ttf"));  // The old face goes before its bytes.
    // Reloading drops the caches for 16 and 24 and starts again with 16 alone. The width of 11 for
    // the A below confirms the size.
    EXPECT_EQ(font.sizeCacheCount(), 1u);
    EXPECT_EQ(font.drawText(nullptr, 0, 0, "A", 1), 11);
    font.unload();
    EXPECT_FALSE(font.faceLoaded());
    EXPECT_EQ(font.sizeCacheCount(), 0u);
    // A pointer taken from currentCache() earlier must not be used after unload(), since the
    // caches are gone.
    EXPECT_EQ(font.currentCache(), nullptr);
}
}  // namespace
