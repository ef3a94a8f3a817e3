// The text functions as scripts see them, in tiny games run headless: results come back
// through the probe's log lines, pixels through the shutdown screenshot.
#include <gtest/gtest.h>

#include "support/ScriptProbe.h"
#include "text/TextTestSupport.h"

namespace {
// Runs short Lua scripts in a headless game and checks what the font and print functions return,
// log and draw. Each test adds the archive entries it needs, then play() puts the probe code
// before the script, runs some frames with optional input events, and reads back the screenshot.
// Return values come out as log lines starting with "T:", and pixels come from the screenshot.
// Scripts that draw do so in their first onmainloop call only, and use a stylus event to try
// drawing outside a frame.
struct Played {
    RunResult result;
    // Null when the PNG could not be read, so pixel tests assert it before use.
    std::unique_ptr<Surface> shot;
};

Played play(TestGame& game, const std::string& script, unsigned frames,
            const std::string& events = "") {
    // The probe goes first because the scripts call out() while they are still loading.
    game.setMain(kProbeLua + script);
    const std::string shotPath = game.dir().path() + "shot.png";
    // The screenshot is written at shutdown, so it can be read only after run() has returned.
    Played played{game.run(frames, events, {"--screenshot", shotPath}), nullptr};
    played.shot = readScreenshot(shotPath);
    return played;
}

void addFont(TestGame& game) {
    game.addEntry("DejaVuSans.ttf", dejaVuBytes());
}

// Looks for each line on its own. Order, repeats and extra lines go unnoticed, which is why the
// tests count some messages separately.
void expectLines(const RunResult& result, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        EXPECT_TRUE(result.has(line)) << "missing: " << line << "\n" << result.text();
}

TEST(FontScript, SlotsResultsAndMessages) {
    TestGame game;
    addFont(game);
    // Indices run from 0 to 9. The failed load into 5 still leaves a font there: setfont and
    // drawtext return true, the width is 0, and destroyfont succeeds once. Loading 2 and then 3 to
    // 9 fills every slot, so the next load without an index is refused as index 10. A missing or
    // non-string text measures 0.
    const Played p =
        play(game,
             "out('a', loadfont('DejaVuSans.ttf'), loadfont('DejaVuSans.ttf'))\n"
             "out('b', loadfont(12, 'DejaVuSans.ttf'), loadfont(-1, 'DejaVuSans.ttf'))\n"
             "out('c', loadfont(5, 'missing.ttf'))\n"
             "out('d', setfont(5, 24, 255, 0, 0), drawtext(5, 0, 0, 'A'), textwidth(5, 'A'))\n"
             "out('e', destroyfont(5), destroyfont(5), destroyfont(3), destroyfont(10))\n"
             "out('f', loadfont(2, 'DejaVuSans.ttf'))\n"
             "for i = 3, 9 do loadfont(i, 'DejaVuSans.ttf') end\n"
             "out('g', loadfont('DejaVuSans.ttf'))\n"
             "out('h', setfont(11, 16, 0, 0, 0), drawtext(-1, 0, 0, 'A'), textwidth(10, 'A'))\n"
             "out('i', textwidth(0), drawtext(0, 0, 0), textwidth(0, {}))\n"
             "function onmainloop() end\n",
             2);
    // The engine's messages appear both bare and with a level tag such as INF or ERR; the list
    // checks one form or both.
    expectLines(p.result, {
                              "T:'a' 0 1",
                              "T:'b' false false",
                              "T:'c' false",
                              "T:'d' true true 0",
                              "T:'e' true false false false",
                              "T:'f' 2",
                              "T:'g' false",
                              "T:'h' false false false",
                              "T:'i' 0 true 0",
                              "FREE TYPE LIBRARY INITIALIZED",
                              "INF||FREE TYPE LIBRARY INITIALIZED",
                              "REALLOCATE FONTS FROM 0 TO 1",
                              "INF||REALLOCATE FONTS FROM 1 TO 2",
                              "REALLOCATE FONTS FROM 2 TO 6",
                              "LOADED FONT 0 - DejaVuSans.ttf",
                              "INF||LOADED FONT 1 - DejaVuSans.ttf",
                              "LOADFONT: OUTBOUND FONT INDEX 12 - MAX: 10",
                              "ERR||LOADFONT: OUTBOUND FONT INDEX -1 - MAX: 10",
                              "LOADFONT: OUTBOUND FONT INDEX 10 - MAX: 10",
                              "CANNOT LOAD FONT 5 - missing.ttf",
                              "ERR||CANNOT LOAD FONT 5 - missing.ttf",
                              "CANNOT SET FONT SIZE, FACE OR LIBRARY NOT LOADED!",
                              "FONT INDEX 5 NOT EXISTS!",
                              "ERR||FONT INDEX 3 NOT EXISTS!",
                              "FONT INDEX 10 NOT EXISTS!",
                              "ERR||FONT INDEX 11 NOT EXISTS!",
                          });
    // The many loads above share one library, started once.
    EXPECT_EQ(p.result.count("FREE TYPE LIBRARY INITIALIZED"), 1);
    // The prefix matches growth from two slots only, so the later growth needed for indices up to
    // 9 does not count here.
    EXPECT_EQ(p.result.startingWith("REALLOCATE FONTS FROM 2 TO").size(),
              1u);  // Index 2 did not grow it.
}

TEST(FontScript, MeasuresAtSixteenThenAtTheSizeSet) {
    TestGame game;
    addFont(game);
    // At 16 pixels the widths are 11 + 5 + 5 + 11 = 32. The visit to size 32 and back must leave
    // the width at 24 as it was. The doubled backslash passes \255 on to Lua, which reads it as
    // decimal 255; C++ would read it as octal.
    const Played p = play(game,
                          "loadfont('DejaVuSans.ttf')\n"
                          "out('w16', textwidth(0, 'AI A'))\n"
                          "setfont(0, 24, 255, 255, 255)\n"
                          "local w24 = textwidth(0, 'AI A')\n"
                          "setfont(0, 32, 255, 255, 255)\n"
                          "setfont(0, 24, 255, 255, 255)\n"
                          "out('w24', w24 > 32, w24 == textwidth(0, 'AI A'))\n"
                          "out('skip', textwidth(0, 'A\\255I') == textwidth(0, 'AI'))\n"
                          "function onmainloop() end\n",
                          2);
    expectLines(p.result, {"T:'w16' 32", "T:'w24' true true", "T:'skip' true",
                           "DRAWCHAR CODE NOT CACHABLE 255"});
    // The sizes are 16 from loading, then 24 and 32. The return to 24 makes no fourth cache.
    EXPECT_EQ(p.result.startingWith("CREATED FAMILY FONT CACHE").size(), 3u);
    EXPECT_EQ(p.result.count("CREATED FAMILY FONT CACHE: 24, 0"), 1);
    EXPECT_EQ(p.result.count("CREATED FAMILY FONT CACHE: 32, 0"), 1);
    // A, I and space at 16 and at 24; nothing is rendered twice.
    EXPECT_EQ(p.result.startingWith("CACHED CHAR ").size(), 6u);
}

TEST(FontScript, DrawsFromTheBaselineInsideTheClipOnlyDuringFrames) {
    TestGame game;
    addFont(game);
    const Played p =
        play(game,
             "loadfont('DejaVuSans.ttf')\n"
             "local first = true\n"
             "function onmainloop()\n"
             "  if not first then return end\n"
             "  first = false\n"
             "  blending(128)\n"
             "  out('draw', drawtext(0, 10, 30, 'I'))\n"
             "  out('blending', blending())\n"
             "  clipping(0, 0, 240, 25)\n"
             "  drawtext(0, 30, 30, 'I')\n"
             "end\n"
             "function onstylusdown(x, y) out('outside', drawtext(0, 50, 30, 'I')) end\n",
             3, "3 stylusdown 5 5\n");
    expectLines(p.result, {"T:'draw' true", "T:'blending' 128", "T:'outside' true"});
    ASSERT_TRUE(p.shot);
    const Surface& s = *p.shot;
    for (int y = 16; y <= 31; ++y) {
        SCOPED_TRACE(y);
        // The I's fully covered column, 12 rows up from the baseline at 30.
        EXPECT_EQ(s.row(y)[11], y >= 18 && y <= 29 ? 0xF7DE : 0x0000);
        EXPECT_EQ(s.row(y)[31], y >= 18 && y <= 24 ? 0xF7DE : 0x0000);
        EXPECT_EQ(s.row(y)[51], 0x0000);
    }
}

// A 10 x 5 image entry in the transparent colour (black): marker row K x x K x K x x x K,
// glyphs A (columns 1-2), B (4) and C (6-8) in white ink.
void addPicture(TestGame& game) {
    // Row 0 marks the glyph widths 2, 1 and 3. Row 2 is the first to be drawn and lands on the y
    // of the text, as the grids in the drawing test show.
    game.addEntry("font.img", imageEntry({
                                  ".xx.x.xxx.",
                                  "..........",
                                  ".x..x.x.x.",
                                  "..x....x..",
                                  ".xx.x.x.x.",
                              }));
}

TEST(GfxFontScript, SlotsResultsAndMessages) {
    TestGame game;
    addPicture(game);
    // A load without an index takes slot 0, and the load into 4 grows the table from 1 to 5. A
    // successful drawgfxtext returns no value at all, hence the count of 0, while a failed one
    // returns false. Unlike destroyfont, destroygfxfont returns true for slot 3, which was never
    // loaded; only an index outside 0 to 14 gives false.
    const Played p =
        play(game,
             "local img = loadimage('font')\n"
             "out('a', loadgfxfont(img, 'ABC', 1), loadgfxfont(4, img, 'ABC', -1))\n"
             "out('b', loadgfxfont(99, 'AB', 1), loadgfxfont(20, 99, 'AB', 1))\n"
             "out('c', loadgfxfont(15, img, 'AB', 1), loadgfxfont(-1, img, 'AB', 1))\n"
             "out('d', select('#', drawgfxtext(0, 0, 0, 'A', 255, 0, 0)))\n"
             "out('e', drawgfxtext(7, 0, 0, 'A', 255, 0, 0), drawgfxtext(15, 0, 0, 'A', 1, 1, 1))\n"
             "out('f', destroygfxfont(3), destroygfxfont(4), destroygfxfont(15), "
             "destroygfxfont(-1))\n"
             "out('g', drawgfxtext(4, 0, 0, 'A', 255, 0, 0))\n"
             // Without three arguments the first is the font index.
             "out('h', loadgfxfont(img, 'AB'), loadgfxfont(img))\n"
             "function onmainloop() end\n",
             2);
    // The tagged line for index -1 in LOADGFXFONT has one bar after ERR where the others have two,
    // so keep it as written.
    expectLines(p.result, {
                              "T:'a' 0 4",
                              "T:'b' false false",
                              "T:'c' false false",
                              "T:'d' 0",
                              "T:'e' false false",
                              "T:'f' true true false false",
                              "T:'g' false",
                              "T:'h' 0 0",
                              "REALLOCATE GFXFONT FROM 0 TO 1",
                              "INF||REALLOCATE GFXFONT FROM 1 TO 5",
                              "CREATED GFXFONT 0",
                              "INF||CREATED GFXFONT 4",
                              "ERR||LoadGfxFont surface 99 not exists!",
                              "LOADGFXFONT: OUTBOUND FONT INDEX 15 - MAX: 15",
                              "ERR|LOADGFXFONT: OUTBOUND FONT INDEX -1 - MAX: 15",
                              "TRYING TO DRAW A GFXFONT NOT LOADED! 7",
                              "ERR||TRYING TO DRAW A GFXFONT NOT LOADED! 15",
                              "DESTROYGFXFONT: OUTBOUND FONT INDEX 15 - MAX: 15",
                              "ERR||DESTROYGFXFONT: OUTBOUND FONT INDEX -1 - MAX: 15",
                              "ERR||TRYING TO DRAW A GFXFONT NOT LOADED! 4",
                          });
    // An image that does not exist is told only by its tagged line.
    EXPECT_EQ(p.result.startingWith("LoadGfxFont").size(), 0u);
    // Index 20 is out of range too, but the missing surface 99 is found first and ends the call.
    EXPECT_EQ(p.result.startingWith("LOADGFXFONT: OUTBOUND FONT INDEX 20").size(), 0u);
}

TEST(GfxFontScript, DrawsAfterItsImageIsGoneAndCachesPerColour) {
    TestGame game;
    addPicture(game);
    // Spacing and colours count by their low byte: 257 becomes 1, -1 becomes 255, and red 255 +
    // 256 becomes 255 again. The image is destroyed before the first draw, so the fonts must hold
    // pixels of their own.
    const Played p =
        play(game,
             "local img = loadimage('font')\n"
             // The font keys with the transparent colour, not the image's own key.
             "colormask(img, 255, 255, 255)\n"
             "local font = loadgfxfont(img, 'ABC', 257)\n"  // Spacing 1.
             "local wide = loadgfxfont(img, 'ABC', -1)\n"   // Spacing 255.
             "destroyimage(img)\n"
             "local first = true\n"
             "function onmainloop()\n"
             "  if not first then return end\n"
             "  first = false\n"
             "  drawgfxtext(font, 10, 10, 'ABC', 255, 0, 0)\n"
             "  drawgfxtext(font, 10, 20, 'ABC', 0, 255, 0)\n"
             "  drawgfxtext(font, 10, 30, 'CBA', 255 + 256, 0, 0)\n"
             "  drawgfxtext(font, 10, 40, 'ABC', 0, 0, 0)\n"
             "  drawgfxtext(wide, -250, 60, 'BA', 255, 0, 0)\n"
             "end\n"
             "function onstylusdown() drawgfxtext(font, 10, 50, 'ABC', 0, 0, 255) end\n",
             3, "3 stylusdown 1 1\n");
    ASSERT_TRUE(p.shot);
    const std::map<uint16_t, char> legend{
        {0x0000, '.'}, {0xF800, 'R'}, {0x07E0, 'G'}, {0x001F, 'B'}};
    // With spacing 1, A starts at column 0, B at 0 + 2 + 1 = 3 and C at 3 + 1 + 1 = 5.
    EXPECT_EQ(pixelGrid(*p.shot, Rect{10, 10, 20, 13}, legend),
              "R..R.R.R..\n"
              ".R....R...\n"
              "RR.R.R.R..");
    // One row is enough here, as only the colour differs from the text above.
    EXPECT_EQ(pixelGrid(*p.shot, Rect{10, 20, 20, 21}, legend), "G..G.G.G..");
    // In reverse order, C is 3 wide, so B starts at column 4 and A at column 6.
    EXPECT_EQ(pixelGrid(*p.shot, Rect{10, 30, 20, 33}, legend),
              "R.R.R.R...\n"
              ".R.....R..\n"
              "R.R.R.RR..");
    // Text in the key colour, and text outside a frame, leave no mark.
    for (int y = 40; y < 55; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(p.shot->row(y)[x], 0x0000) << x << "," << y;
    // The A after a B of width 1 at -250 lands 256 pixels on.
    EXPECT_EQ(pixelGrid(*p.shot, Rect{0, 60, 10, 63}, legend),
              "......R...\n"
              ".......R..\n"
              "......RR..");
    // The first font renders red, green and black, and the wide font renders its own red. The 511
    // red reuses the first one, and the blue text outside a frame renders nothing.
    EXPECT_EQ(p.result.startingWith("CACHED COLOR: ").size(), 4u);
}

TEST(PrintScript, DrawsUpperCaseOnScreenAndImagesButNotOutsideFrames) {
    TestGame game;
    const Played p =
        play(game,
             "local img = createimage(8, 7)\n"
             "local first = true\n"
             "function onmainloop()\n"
             "  if not first then return end\n"
             "  first = false\n"
             "  out('print', print(10, 10, 'hi.', 255, 255, 255))\n"
             "  rendertarget(img)\n"
             "  print(0, 0, 'i', 255, 0, 255)\n"
             "  rendertarget()\n"
             "  out('image', imagecolor(img, 0, 3), imagecolor(img, 1, 3))\n"
             "end\n"
             "function onstylusdown() out('outside', print(30, 30, 'HI', 255, 255, 255)) end\n",
             3, "3 stylusdown 1 1\n");
    expectLines(p.result, {"T:'print' true", "T:'image' 63519 0", "T:'outside' true"});
    ASSERT_TRUE(p.shot);
    EXPECT_EQ(pixelGrid(*p.shot, Rect{10, 10, 19, 17}, {{0x0000, '.'}, {0xFFFF, '#'}}),
              kHiDotPicture);
    // HI at 30,30 would cover columns 30 to 35 and rows 30 to 36, well inside this square.
    for (int y = 28; y < 40; ++y)
        for (int x = 28; x < 40; ++x) ASSERT_EQ(p.shot->row(y)[x], 0x0000) << x << "," << y;
}
}  // namespace
