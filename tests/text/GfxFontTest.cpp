// Bitmap fonts cut from a picture, on small displays: marker-row runs, the character
// string, per-colour caches, keyed glyphs, the clip reset and the text limit.
#include <gtest/gtest.h>

#include "raster/Display.h"
#include "text/GfxFont.h"
#include "text/TextTestSupport.h"

namespace {
// Turns small pictures written as text into bitmap fonts, draws with them on a display filled with
// one ground colour, and compares the back buffer as a grid of letters. Row 0 of a picture marks
// the glyph columns and the glyph bodies start at row 2. Pixels are 16-bit with five bits of red,
// six of green and five of blue. The ground differs from the key, so a skipped pixel and one
// painted in the key colour are not the same.
constexpr uint16_t kKey = 0x0000;
constexpr uint16_t kGround = 0x001F;
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;

// A picture from rows of characters: '.' is the key, any other character ink of a
// colour of its own (ink is ink whatever its colour).
std::unique_ptr<Surface> picture(const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // the first.
    auto s = Surface::create(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) {
            const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            // An 'x' becomes 0x1078; adding 0x1000 keeps ink away from the key value 0.
            s->row(y)[x] = c == '.' ? kKey : static_cast<uint16_t>(0x1000 + c);
        }
    s->colourKey = 0x1234;  // The picture's own key plays no part.
    return s;
}

// Marker row K x x K x K x x x K: glyphs of widths 2, 1 and 3 at columns 1, 4 and 6.
std::unique_ptr<Surface> threeRunPicture() {
    // Three rows remain below the unused one, so glyphs are three pixels high. The first takes
    // columns 1 and 2 and reads "a.", ".e", "gh".
    return picture({
        ".xx.x.xxx.",
        "zzzzzzzzzz",  // Row 1 is not used.
        ".a..b.c.d.",
        "..e....f..",
        ".gh.i.j.k.",
    });
}

std::unique_ptr<Display> groundDisplay(int width = 12, int height = 5) {
    auto display = Display::create(width, height);
    Surface& s = display->backBuffer();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s.row(y)[x] = kGround;
    return display;
}

std::string screen(const Display& display) {
    const Surface& s = display.backBuffer();
    return pixelGrid(s, Rect{0, 0, s.width, s.height},
                     {{kGround, '.'}, {kRed, 'R'}, {kGreen, 'G'}});
}

std::unique_ptr<GfxFont> fontOf(const Surface& pic, const std::string& characters,
                                uint8_t spacing) {
    auto font = GfxFont::create(pic, characters.data(), characters.size(), kKey);
    font->setSpacing(spacing);
    return font;
}

TEST(GfxFont, MarkerRunsGiveTheGlyphs) {
    auto pic = threeRunPicture();
    auto font = fontOf(*pic, "ABC", 1);
    auto display = groundDisplay();
    // drawChar returns the glyph's width. The pens follow from it with spacing 1: 0 + 2 + 1 = 3
    // for B and 3 + 1 + 1 = 5 for C, so drawText must give the same grid further down.
    EXPECT_EQ(font->drawChar(*display, 'A', 0, 0, kRed), 2);
    EXPECT_EQ(font->drawChar(*display, 'B', 3, 0, kRed), 1);
    EXPECT_EQ(font->drawChar(*display, 'C', 5, 0, kRed), 3);
    const std::string expected =
        "R..R.R.R....\n"
        ".R....R.....\n"
        "RR.R.R.R....\n"
        "............\n"
        "............";
    EXPECT_EQ(screen(*display), expected);
    // Drawing the text puts each glyph one spacing after the one before.
    auto text = groundDisplay();
    font->drawText(*text, 0, 0, kRed, "ABC", 3);
    EXPECT_EQ(screen(*text), expected);
}

TEST(GfxFont, CharactersAndRunsPairInOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::string characters;
        std::string text;
        std::string expected;  // Row 0 of the display.
        uint8_t spacing = 1;
    };
    // A character without a glyph has no width but still moves the pen by the spacing. In the
    // first case B has none, so A starts at column 1. In the second, C moves the pen to 1, B
    // covers column 1, and A starts at 1 + 1 + 1 = 3. Byte 255 still uses up a run when the font
    // is cut: there A gets the second run, two pixels wide, and in the text the byte shifts the
    // next A from 3 to 4.
    const Case cases[] = {
        {"a run reaching the right edge is no glyph",
         {".xx.xx", "......", "xxxxxx"},
         "AB",
         "BA",
         ".RR........."},
        {"runs beyond the string are ignored",
         {".xx.x.xxx.", "..........", ".xx.x.xxx."},
         "AB",
         "CBA",
         ".R.RR......."},
        {"characters beyond the runs draw nothing",
         {".xx.x.", "......", ".xx.x."},
         "ABC",
         "CBA",
         ".R.RR......."},
        {"a repeated byte keeps its first run",
         {".xx.x.", "......", ".xx.x."},
         "AA",
         "A",
         "RR.........."},
        {"byte 255 gets no glyph",
         {".x.xx.", "......", ".x.xx."},
         "\xff"
         "A",
         "A\xff"
         "A",
         "RR..RR......"},
        {"spacing 0 sets glyphs edge to edge",
         {".xx.x.", "......", ".x..x."},
         "AB",
         "ABA",
         "R.RR........",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pic = picture(c.rows);
        auto font = fontOf(*pic, c.characters, c.spacing);
        auto display = groundDisplay(12, 1);
        font->drawText(*display, 0, 0, kRed, c.text.data(), c.text.size());
        EXPECT_EQ(screen(*display), c.expected);
    }
}

TEST(GfxFont, EachColourIsCutOnceAndKeyColouredTextIsInvisible) {
    LogCapture log;
    auto pic = threeRunPicture();
    auto font = fontOf(*pic, "ABC", 1);
    auto display = groundDisplay();
    font->drawText(*display, 0, 0, kRed, "AB", 2);
    font->drawText(*display, 0, 0, kGreen, "AB", 2);
    // C was not drawn in red before, yet no third cache appears, so a colour is cut for the whole
    // character set at once.
    font->drawText(*display, 0, 0, kRed, "C", 1);
    EXPECT_EQ(font->colourCacheCount(), 2u);
    // The log gives colours in decimal: 63488 is 0xF800 and 2016 is 0x07E0.
    EXPECT_EQ(log.count("CACHED COLOR: 63488"), 1);
    EXPECT_EQ(log.count("CACHED COLOR: 2016"), 1);
    EXPECT_EQ(log.countStartingWith("CACHED COLOR"), 2);

    auto invisible = groundDisplay();
    font->drawText(*invisible, 0, 0, kKey, "ABC", 3);
    EXPECT_EQ(screen(*invisible), screen(*groundDisplay()));
    // Empty text and text of byte 255 alone cut nothing.
    font->drawText(*invisible, 0, 0, 0x1111, "", 0);
    font->drawText(*invisible, 0, 0, 0x1111, "\xff", 1);
    // The three caches are red, green and the key colour, which is cut like any other although its
    // text cannot be seen; 0x1111 added none.
    EXPECT_EQ(font->colourCacheCount(), 3u);
}

TEST(GfxFont, CuttingANewColourResetsTheClipBeforeDrawing) {
    auto pic = threeRunPicture();
    auto font = fontOf(*pic, "ABC", 1);
    auto display = groundDisplay();
    // This clip leaves just the bottom right pixel, so text at the origin shows only if the clip
    // was reset.
    const Rect nothing{11, 4, 12, 5};
    display->setClip(nothing);
    font->drawText(*display, 0, 0, kRed, "B", 1);
    EXPECT_EQ(display->clip(), (Rect{0, 0, 12, 5}));
    EXPECT_EQ(display->backBuffer().row(0)[0], kRed);
    display->setClip(nothing);
    font->drawText(*display, 0, 0, kRed, "A", 1);  // Known colour: the clip holds.
    EXPECT_EQ(display->clip(), nothing);
    // A has ink at column 1 of its second row, and the B drawn earlier did not touch that pixel,
    // so ground here means the clip held.
    EXPECT_EQ(display->backBuffer().row(1)[1], kGround);
}

TEST(GfxFont, ThePictureMayGoBeforeTheFont) {
    auto pic = threeRunPicture();
    auto font = fontOf(*pic, "ABC", 1);
    // Red is first cut after the picture is gone, so the font must keep pixels of its own from
    // creation on.
    pic.reset();
    auto display = groundDisplay();
    font->drawText(*display, 0, 0, kRed, "ABC", 3);
    EXPECT_EQ(screen(*display).substr(0, 12), "R..R.R.R....");
}

TEST(GfxFont, PicturesUnderThreeRowsDrawNothing) {
    auto pic = picture({".xx.", "...."});
    auto font = fontOf(*pic, "A", 1);
    auto display = groundDisplay();
    // The marker row does hold a closed run of two, but with no row 2 there is no glyph body, and
    // the width comes back as 0.
    EXPECT_EQ(font->drawChar(*display, 'A', 0, 0, kRed), 0);
    font->drawText(*display, 0, 0, kRed, "AAA", 3);
    EXPECT_EQ(screen(*display), screen(*groundDisplay()));
}

TEST(GfxFont, TextStopsAfterItsLimit) {
    auto pic = picture({".x.", "...", ".x."});
    auto font = fontOf(*pic, "I", 0);
    const size_t limit = GfxFont::kMaxTextLength;
    // With glyphs one pixel wide and spacing 0, character n lands in column n. The display is
    // wider than the text, so a blank column at the limit comes from the limit and not from the
    // edge.
    auto display = groundDisplay(static_cast<int>(limit) + 3, 1);
    const std::string text(limit + 2, 'I');
    font->drawText(*display, 0, 0, kRed, text.data(), text.size());
    const Surface& s = display->backBuffer();
    EXPECT_EQ(s.row(0)[limit - 1], kRed);
    EXPECT_EQ(s.row(0)[limit], kGround);
    // Far-off pens draw nothing and end.
    font->drawText(*display, INT32_MAX - 1, 0, kRed, text.data(), text.size());
    // Both coordinates start at the lowest int, where subtracting anything from them in 32 bits
    // would overflow.
    font->drawText(*display, INT32_MIN, INT32_MIN, kRed, text.data(), text.size());
}
}  // namespace
