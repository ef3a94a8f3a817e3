// The built-in font: its glyph table against the stated character set and widths, and
// printing on small displays (upper case, pen advance, key colours, caches, limit).
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "raster/BuiltinFont.h"
#include "raster/Display.h"
#include "text/PrintGlyphCache.h"
#include "text/TextTestSupport.h"

namespace {
// Checks the built-in font's decoded glyph table, then prints through a PrintGlyphCache and reads
// the pixels back from a small display. The table tests turn every byte code into a map of rows
// and widths and compare that with lists written out here. The printing tests share a fixture
// whose display and cache are new for each test. They clear the back buffer, print, and then look
// at pixels, the clip, the render target or the number of cached colours.
constexpr uint16_t kGround = 0x0000;
constexpr uint16_t kWhite = 0xFFFF;

struct Glyph {
    std::array<uint8_t, 7> rows;
    int width;
};

// The glyph of every code that has one, as the font's decoder gives it; `records` gets
// the number of records in the table.
std::map<uint8_t, Glyph> glyphsByCode(int* records = nullptr) {
    std::map<uint8_t, Glyph> glyphs;
    for (int code = 0; code < 256; ++code) {
        const BuiltinGlyph* glyph = builtinGlyph(static_cast<uint8_t>(code));
        if (!glyph) continue;
        Glyph g{};
        for (int r = 0; r < 7; ++r) g.rows[static_cast<size_t>(r)] = glyph->rows[r];
        g.width = glyph->width;
        glyphs[static_cast<uint8_t>(code)] = g;
    }
    int n = 0;
    // A zero where a record would begin ends the walk, so the table must close with a zero and no
    // record may start with one.
    for (size_t at = 0; kBuiltinGlyphTable[at] != 0; at += kBuiltinGlyphRecordSize) ++n;
    if (records) *records = n;
    return glyphs;
}

TEST(BuiltinFont, HoldsTheCharacterSetWithItsWidths) {
    int records = 0;
    const auto glyphs = glyphsByCode(&records);
    // There are 68 records but only 67 codes, so one record more than the lookup by code can
    // account for.
    EXPECT_EQ(records, 68);
    EXPECT_EQ(glyphs.size(), 67u);
    EXPECT_EQ(kBuiltinGlyphTable.back(), 0);

    // The string for width 4 is split after \xa3 because a hex escape takes in every hex digit
    // that follows it, and the digits 0 to 9 would join it.
    const std::map<int, std::string> widths{
        {1, "!'.:|I"},
        {2, "()[],;`"},
        {3, "\"/\\<>^{}1EFLTZ"},
        {4,
         " $-?_\xa3"
         "023456789ABCDGHJKOPQRSU"},
        {5, "#%*+@MNVWXY"},
    };
    size_t listed = 0;
    for (const auto& [width, characters] : widths) {
        for (const char c : characters) {
            SCOPED_TRACE(testing::Message() << "character " << c);
            const auto found = glyphs.find(static_cast<uint8_t>(c));
            ASSERT_NE(found, glyphs.end());
            EXPECT_EQ(found->second.width, width);
            ++listed;
        }
    }
    // The lists hold 6 + 7 + 14 + 29 + 11 = 67 characters, as many as the map, so the map holds no
    // code beyond them, lower case letters included.
    EXPECT_EQ(listed, 67u);

    // Only these may have ink in the top or bottom row; the other glyphs keep to rows 1 to 5.
    const std::set<uint8_t> tall{'$', '^', '_', '|', ',', 0xA3};
    // Bit 7 is the leftmost pixel. Width 4 gives the mask 0x0F, so a row of 0x90 passes and one of
    // 0x98 would fail.
    for (const auto& [code, glyph] : glyphs) {
        SCOPED_TRACE(testing::Message() << "code " << int{code});
        // No ink at or beyond the width.
        for (uint8_t row : glyph.rows) EXPECT_EQ(row & (0xFF >> glyph.width), 0);
        if (!tall.count(code)) {
            EXPECT_EQ(glyph.rows[0], 0);
            EXPECT_EQ(glyph.rows[6], 0);
        }
    }
}

TEST(BuiltinFont, TellingGlyphs) {
    const auto glyphs = glyphsByCode();
    struct Case {
        char code;
        std::array<uint8_t, 7> rows;
        int width;
    };
    // In the A, 0x60 is .##., 0x90 is #..# and 0xF0 is ####, read from the high bit.
    const Case cases[] = {
        {'A', {0x00, 0x60, 0x90, 0xF0, 0x90, 0x90, 0x00}, 4},
        {'I', {0x00, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, 1},
        {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00}, 1},
        {' ', {0, 0, 0, 0, 0, 0, 0}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Glyph& g = glyphs.at(static_cast<uint8_t>(c.code));
        EXPECT_EQ(g.rows, c.rows);
        EXPECT_EQ(g.width, c.width);
    }
}

// The display is one row taller than the seven-row glyphs.
class PrintTest : public testing::Test {
  protected:
    std::unique_ptr<Display> display = Display::create(40, 8);
    PrintGlyphCache cache;

    void SetUp() override { clearTo(kGround); }
    void clearTo(uint16_t colour) {
        Surface& s = display->backBuffer();
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) s.row(y)[x] = colour;
    }
    void print(const std::string& text, uint16_t colour = kWhite, int x = 0, int y = 0) {
        cache.print(*display, x, y, colour, text.data(), text.size());
    }
    std::string grid(int width) const {
        return pixelGrid(display->backBuffer(), Rect{0, 0, width, 7},
                         {{kGround, '.'}, {kWhite, '#'}});
    }
};

TEST_F(PrintTest, GlyphsAreKeyedAndFollowedByOnePixel) {
    print("hi.");
    EXPECT_EQ(grid(9), kHiDotPicture);
}

TEST_F(PrintTest, PenAdvancesByWidthPlusOne) {
    struct Case {
        const char* text;
        int dotAt;         // Where the final full stop lands.
        bool blankBefore;  // The characters before it draw nothing.
    };
    const Case cases[] = {
        {"hello.", 22, false},                   // H 4, E 3, L 3, L 3, O 4, each + 1.
        {" .", 5, true},       {"&.", 1, true},  // No glyph: one pixel.
        {"\xff.", 1, true},    {"%.", 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        clearTo(kGround);
        print(c.text);
        const Surface& s = display->backBuffer();
        // Row 5 is the only row in which the full stop has ink, so this pixel shows where the pen
        // stood.
        EXPECT_EQ(s.row(5)[c.dotAt], kWhite);
        EXPECT_EQ(s.row(5)[c.dotAt + 1], kGround);
        if (c.blankBefore) {
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < c.dotAt; ++x) EXPECT_EQ(s.row(y)[x], kGround) << x << "," << y;
        }
    }
    // The per-cent sign is drawn as itself, not read as a format.
    clearTo(kGround);
    print("%");
    EXPECT_EQ(grid(5),
              ".....\n"
              "##..#\n"
              "##.#.\n"
              "..#..\n"
              ".#.##\n"
              "#..##\n"
              ".....");
    // Lower case letters are their capitals.
    clearTo(kGround);
    print("HELLO");
    const std::string capitals = grid(40);
    clearTo(kGround);
    print("hello");
    EXPECT_EQ(grid(40), capitals);
}

TEST_F(PrintTest, KeyColoursNeverHideTheText) {
    // The key must differ from the text colour, or the ink itself would be skipped as transparent.
    // Magenta and red each get the other as key, and both are printed below.
    EXPECT_EQ(PrintGlyphCache::keyFor(0xF81F), 0xF800);
    EXPECT_EQ(PrintGlyphCache::keyFor(0xF800), 0xF81F);
    clearTo(0x1234);
    print("I", 0xF81F);
    print("I", 0xF800, 2);
    const Surface& s = display->backBuffer();
    for (int y = 1; y <= 5; ++y) {
        EXPECT_EQ(s.row(y)[0], 0xF81F);
        EXPECT_EQ(s.row(y)[2], 0xF800);
    }
    EXPECT_EQ(s.row(0)[0], 0x1234);
    EXPECT_EQ(s.row(6)[2], 0x1234);
}

TEST_F(PrintTest, EachColourIsRenderedOnceAndResetsTheClipThen) {
    const Rect small{1, 1, 3, 3};
    display->setClip(small);
    print("A", 0xF800);
    EXPECT_EQ(display->clip(), (Rect{0, 0, 40, 8}));
    // Rendering a new colour has just widened the clip to the whole display, so it is set again
    // before each print.
    display->setClip(small);
    print("A", 0x07E0);
    display->setClip(small);
    print("A", 0xF800);
    // Red was rendered by the first print. The third print only draws, and so leaves the clip
    // alone.
    EXPECT_EQ(display->clip(), small);
    EXPECT_EQ(cache.recordCount(), 2u);
}

TEST_F(PrintTest, DrawsIntoTheRenderTarget) {
    auto image = filledSurface(6, 7, 0x0001);
    display->setRenderTarget(image.get());
    print("I");
    // White is new to the cache here, so this print also renders its glyphs, and the image must
    // still be the target afterwards.
    EXPECT_EQ(display->renderTarget(), image.get());
    EXPECT_EQ(image->row(3)[0], kWhite);
    EXPECT_EQ(image->row(3)[1], 0x0001);
    const Surface& back = display->backBuffer();
    for (int y = 0; y < back.height; ++y)
        for (int x = 0; x < back.width; ++x) ASSERT_EQ(back.row(y)[x], kGround) << x << "," << y;
}

TEST_F(PrintTest, TextStopsAfterItsLimit) {
    const size_t limit = PrintGlyphCache::kMaxTextLength;
    display = Display::create(static_cast<int>(2 * limit + 4), 7);
    clearTo(kGround);
    const std::string text(limit + 2, 'I');
    print(text);
    const Surface& s = display->backBuffer();
    EXPECT_EQ(s.row(3)[2 * (limit - 1)], kWhite);
    EXPECT_EQ(s.row(3)[2 * limit], kGround);
    // These two only have to return. The first pen advance from INT32_MAX - 1 would already pass
    // the int32_t range.
    print(text, kWhite, INT32_MAX - 1, 0);
    print(text, kWhite, INT32_MIN, INT32_MIN);
}
}  // namespace
