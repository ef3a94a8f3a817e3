// The image functions through the real runtime: slot choice, growth, replacement and
// failures of the image table, the budget its images share, created images,
// render-target and clip resets, and the answers outside a script frame.
#include <gtest/gtest.h>

#include <cstdio>

#include "graphics/GoldenImage.h"
#include "graphics/GraphicsGame.h"
#include "graphics/ImageBudget.h"
#include "graphics/ImageEntry.h"
#include "raster/Raster.h"

namespace {
// The games' first lines: out(...) writes its arguments as text, space-separated, as one
// "T:" line.
const std::string kOut = R"(
local function out(...) local t = {} for i, v in ipairs({...}) do t[i] = tostring(v) end
                          addconsole("T:" .. table.concat(t, " ")) end
)";

// Checks presence only: order, repeats and extra lines are not looked at, so a test that needs the
// exact sequence compares the whole output instead. EXPECT lets the loop go on after a miss, so
// one run names every missing line.
void expectLines(const RunResult& r, const std::vector<std::string>& lines) {
    for (const auto& line : lines)
        EXPECT_TRUE(r.has(line)) << "missing: " << line << "\n" << r.text();
}

// The calls share one image table, so their order matters: slots 0 and 1 are filled without an
// index, loading into 7 grows the table past a gap, and createimage(4, 4) then takes 2, the lowest
// free slot. Adding or moving a call shifts the slot numbers and the growth count expected below.
TEST(ImageApi, SlotChoiceGrowthReplacementAndFailures) {
    TestGame game;
    setUpGraphicsGame(game, 32, 24);
    // A failed load into a used slot empties it: after "missing" the width of 7 is 0. Fractions
    // are cut toward zero, so 5.9 means slot 5 and -0.5 means slot 0, while -1 is out of range.
    // When the closing loop starts, slots 0, 1, 2, 3 and 5 are in use, which leaves 1995 of 2000;
    // its last five calls find no room, and the table is full for the "full" line.
    game.setMain(kOut + R"(
        out("auto", loadimage("ship"), loadimage("ship.jpg"))
        out("explicit", loadimage(7, "wide.png"), loadimage(3, "ship"), createimage(4, 4))
        out("size", imagewidth(7), imageheight(7), imagewidth(2), imageheight(2))
        out("replace", loadimage(7, "ship.IMG"), loadimage(7, "ship"), imagewidth(7))
        out("fail", loadimage(7, "missing"), imagewidth(7), loadimage(7), loadimage(), imagewidth(0))
        out("range", loadimage(2500, "ship"), loadimage(-1, "ship"), createimage(2000, 1, 1),
            destroyimage(2000), destroyimage(5), imageheight(99), imagewidth(-1))
        out("truncate", loadimage(5.9, "ship"), imagewidth(5), loadimage(-0.5, "wide"), imagewidth(0))
        for i = 1, 2000 do createimage(1, 1) end
        out("full", loadimage("ship"), createimage(2, 2))
        function onmainloop() end
    )");
    const RunResult r = game.run(2);
    // The size queries answer 0, not false, for a slot without an image, in or out of range.
    // destroyimage(5) answers true although that slot is empty, whereas 2000 is refused.
    // "ship.jpg" gets slot 1 because the extension gives way to .img, as the log lines below show.
    EXPECT_EQ(outputs(r), (std::vector<std::string>{
                              "T:auto 0 1",
                              "T:explicit 7 3 2",
                              "T:size 5 3 4 4",
                              "T:replace false 7 4",
                              "T:fail false 0 false false 4",
                              "T:range false false false false true 0 0",
                              "T:truncate 5 4 0 5",
                              "T:full false false",
                          }));
    // Growth to exactly index + 1, reported once per growth: 0 to 1, 1 to 2, 2 to 8, then
    // one slot at a time while the loop fills the table.
    const auto growth = r.startingWith("REALLOCATE SURFACES FROM");
    // The size is asserted because growth[3] is read next. The 1992 is the 2000 slots less the 8
    // that exist when the loop begins; slots 4, 6 and 7 are filled without growth.
    ASSERT_EQ(growth.size(), 3u + 1992u) << r.text();
    EXPECT_EQ(growth[3], "REALLOCATE SURFACES FROM 8 TO 9");
    // The LOADIMAGE refusal for 2000 comes from the last loadimage("ship"), which names no slot:
    // in a full table the choice lands one past 1999, the last valid index.
    expectLines(r, {
                       "REALLOCATE SURFACES FROM 0 TO 1",
                       "INF||REALLOCATE SURFACES FROM 1 TO 2",
                       "INF||REALLOCATE SURFACES FROM 2 TO 8",
                       "INF||REALLOCATE SURFACES FROM 1999 TO 2000",
                       "LOADED IMAGE 0 - ship.img",
                       "INF||LOADED IMAGE 1 - ship.img",
                       "INF||LOADED IMAGE 7 - wide.img",
                       "CANNOT LOAD IMAGE 7",
                       "ERR||CANNOT LOAD IMAGE 7",
                       "ERR||CANNOT LOAD IMAGE 0",
                       "IMAGEWIDTH: IMAGE INDEX NOT LOADED 7",
                       "ERR||IMAGEWIDTH: IMAGE INDEX NOT LOADED 7",
                       "LOADIMAGE: OUTBOUND IMAGE INDEX 2500 - MAX: 2000",
                       "ERR|LOADIMAGE: OUTBOUND IMAGE INDEX 2500 - MAX: 2000",
                       "ERR|LOADIMAGE: OUTBOUND IMAGE INDEX -1 - MAX: 2000",
                       "ERR|LOADIMAGE: OUTBOUND IMAGE INDEX 2000 - MAX: 2000",
                       "CREATEIMAGE: OUTBOUND IMAGE INDEX 2000 - MAX: 2000",
                       "ERR|CREATEIMAGE: OUTBOUND IMAGE INDEX 2000 - MAX: 2000",
                       "DESTROYIMAGE: OUTBOUND IMAGE INDEX 2000 - MAX: 2000",
                       "ERR||DESTROYIMAGE: OUTBOUND IMAGE INDEX 2000 - MAX: 2000",
                       "IMAGEHEIGHT: IMAGE INDEX NOT LOADED 99",
                       "ERR|IMAGEHEIGHT: IMAGE INDEX NOT LOADED 99",
                       "ERR||IMAGEWIDTH: IMAGE INDEX NOT LOADED -1",
                   });
    // "ship.IMG" keeps its name and is not in the archive.
    EXPECT_FALSE(r.has("INF||LOADED IMAGE 7 - ship.IMG"));
}

// Created images hold the transparent colour, in a frame with blending on as well as from
// an input callback; imagecolor addresses rows at the padded stride and refuses points
// outside the image.
// The image budget set low for one test, and put back.
class SmallImageBudget {
  public:
    // setLimitBytes hands back the limit it replaces, which is kept for the destructor. The object
    // has to exist before the game runs, so that the limit is already low when the script makes
    // its images.
    explicit SmallImageBudget(size_t bytes) : previous_(imageBudget().setLimitBytes(bytes)) {}
    // Runs also when an ASSERT leaves the test early. Without it the low limit would stay for
    // later tests in the same process, and their images could be refused.
    ~SmallImageBudget() { imageBudget().setLimitBytes(previous_); }
    // A copy would put the limit back a second time, possibly over one set in between.
    SmallImageBudget(const SmallImageBudget&) = delete;
    SmallImageBudget& operator=(const SmallImageBudget&) = delete;

  private:
    size_t previous_;
};

// Slots 0, 1 and 2 use up the budget, so the fourth 16 x 16 image is refused. createimage still
// answers its slot number, 3, and the script learns of the refusal from imagewidth, which is 0; a
// refused loadimage answers false. Making slot 2 anew at full budget works, so the image being
// replaced must not count against its successor. Destroying slot 1 then leaves room for the 4 x 2
// ship in slot 5 and a 1 x 1 image in slot 1.
TEST(ImageApi, ImagesShareOneBudgetAndARefusalLooksLikeAFailedLoad) {
    // Room for three 16 x 16 images, whatever their slots.
    const SmallImageBudget budget(3 * Surface::memoryBytesFor(16, 16));
    TestGame game;
    setUpGraphicsGame(game, 32, 24);
    game.setMain(R"(
        local function out(...) local t = {} for i, v in ipairs({...}) do t[i] = tostring(v) end
                                  addconsole("T:" .. table.concat(t, " ")) end
        out("fill", createimage(16, 16), loadimage(1, "sprite"), createimage(16, 16),
            createimage(16, 16), imagewidth(3))
        out("full", loadimage(5, "ship"), imagewidth(5), createimage(2, 16, 16), imagewidth(2))
        destroyimage(1)
        out("freed", loadimage(5, "ship"), imagewidth(5), createimage(1, 1))
        function onmainloop() end
    )");
    // Capture has to start before the run, because the explanations of the refusals are written to
    // standard error while the script runs.
    testing::internal::CaptureStderr();
    const RunResult r = game.run(2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(outputs(r), (std::vector<std::string>{
                              "T:fill 0 1 2 3 0",
                              "T:full false 0 2 16",
                              "T:freed 5 4 1",
                          }));
    // The two numbers are the table's size and the slot: 4 slots, slot 3.
    expectLines(r, {"UNABLE TO CREATE IMAGES 4 - 3", "ERR||CANNOT LOAD IMAGE 5"});
    // A 16 x 16 image has 512 bytes of 16-bit pixels, so each amount rounds to 0.0 MiB. The check
    // is therefore on the wording and on which image is named, not on the sums.
    EXPECT_NE(err.find("zem: cannot create image 3 of 16 x 16: 0.0 MiB of pixels would pass the "
                       "0.0 MiB that images may hold (0.0 MiB in use)"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("zem: cannot load image 5 from ship.img: 0.0 MiB of pixels would pass"),
              std::string::npos)
        << err;
    // Every image freed with the game gave its share back.
    EXPECT_EQ(imageBudget().usedBytes(), 0u);
}

TEST(ImageApi, CreatedImagesAndPixelAccess) {
    TestGame game;
    setUpGraphicsGame(game, 32, 24);
    // others() counts the pixels that differ from a colour, so 0 means a uniform image; the first
    // call would count some if blending(128) had mixed into the new image. After the one green
    // write it answers 1, which also shows that the refused writes at (5, 0) and (-1, 1) changed
    // no pixel inside the image.
    game.setMain(kOut + R"(
        local function others(index, colour)
            local n = 0
            for y = 0, imageheight(index) - 1 do
                for x = 0, imagewidth(index) - 1 do
                    if imagecolor(index, x, y) ~= colour then n = n + 1 end
                end
            end
            return n
        end
        local magenta = getcolor(255, 0, 255)
        blending(128)
        local a = createimage(5, 3)
        blending(255)
        out("frame", a, magenta, others(a, magenta))
        out("zero", createimage(9, 0, 4), imagewidth(9), createimage(-3, 4))
        -- Odd width: (x, 1) is the pixel below (x, 0), not the padding after row 0.
        out("write", imagecolor(a, 2, 1, 0, 255, 0), imagecolor(a, 2, 0), imagecolor(a, 2, 1))
        out("outside", imagecolor(a, 5, 0), imagecolor(a, 5, 0, 255, 255, 255), imagecolor(a, -1, 1, 0, 0, 0),
            imagecolor(a, 0, 3), others(a, magenta), imagecolor(44, 0, 0))
        out("mask", colormask(a, 0, 255, 0), colormask(45, 1, 2, 3))
        -- Only exactly three arguments read; fewer or more write, missing components are 0.
        out("counts", imagecolor(a, 3, 1, 255), imagecolor(a, 3, 1), imagecolor(a, 4), imagecolor(a, 4, 0))
        -- A refused render target leaves the previous one in place.
        rendertarget(a)
        out("keep", rendertarget(46), point(0, 0, 0, 0, 255), imagecolor(a, 0, 0))
        rendertarget()
        function onstylusdown()
            local b = createimage(3, 2)
            out("callback", b, others(b, magenta))
        end
        function onmainloop() end
    )");
    // The input line sends the stylus event ahead of frame 3's onmainloop, so the callback's
    // createimage runs outside a script frame.
    const RunResult r = game.run(4, "3 stylusdown 1 1\n");
    // The large numbers are 5-6-5 colours: 63519 is magenta (0xF81F), 2016 green (0x07E0) and
    // 63488 red (0xF800); 31 is blue (0x001F). createimage answers 9 for width 0 and 1 for width
    // -3 though neither image is made, so slot 1 is still free when the callback asks for one.
    // Reading outside an image answers 0, the same as a black pixel, so the answer alone does not
    // tell the two apart.
    EXPECT_EQ(outputs(r), (std::vector<std::string>{
                              "T:frame 0 63519 0",
                              "T:zero 9 0 1",
                              "T:write true 63519 2016",
                              "T:outside 0 0 0 0 1 0",
                              "T:mask true false",
                              "T:counts true 63488 true 0",
                              "T:keep false true 31",
                              "T:callback 1 0",
                          }));
    expectLines(r, {
                       "UNABLE TO CREATE IMAGES 10 - 9",
                       "ERR||UNABLE TO CREATE IMAGES 10 - 9",
                       "ERR||UNABLE TO CREATE IMAGES 10 - 1",
                       "IMAGECOLOR: IMAGE INDEX NOT LOADED 44",
                       "ERR|IMAGECOLOR: IMAGE INDEX NOT LOADED 44",
                       "TRYING TO COLORMASK AN IMAGE NOT LOADED! 45",
                       "ERR||TRYING TO COLORMASK AN IMAGE NOT LOADED! 45",
                   });
}

// Freeing the image that is the render target sends drawing back to the screen, during a
// frame; outside a frame only the index is reset. Blending reaches the display as the low
// 8 bits of its argument.
TEST(ImageApi, RenderTargetFallsBackWhenItsImageIsFreed) {
    TestGame game;
    setUpGraphicsGame(game, 8, 4);
    // Each round ends with kept as the render target, so that the callback frees a live target
    // between frames. The next round then finds slot 0 free again.
    game.setMain(kOut + R"(
        local kept
        function onmainloop()
            clear(0, 0, 0)
            local t = createimage(8, 8)
            out("target", rendertarget(t), fillrect(0, 0, 8, 8, 255, 255, 255), destroyimage(t))
            fillrect(0, 0, 2, 4, 0, 255, 0)
            out("blend", blending(300), blending())
            fillrect(2, 0, 4, 4, 255, 255, 255)
            blending(255)
            out("rt", rendertarget(5), rendertarget())
            kept = createimage(2, 2)
            rendertarget(kept)
        end
        function onstylusdown() out("free", destroyimage(kept)) end
    )");
    const std::string shot = game.dir().path() + "shot.png";
    // Of three frames, 2 and 3 call onmainloop, with the stylus event between them: hence two
    // rounds of output around one "free" line. The 44 is 300 - 256.
    const RunResult r = game.run(3, "3 stylusdown 1 1\n", {"--screenshot", shot});
    EXPECT_EQ(outputs(r),
              (std::vector<std::string>{"T:target true true true", "T:blend true 44",
                                        "T:rt false true", "T:free true", "T:target true true true",
                                        "T:blend true 44", "T:rt false true"}));
    expectLines(r, {
                       "INF||RENDERTARGET RESET BECAUSE FREEIMAGE 0",
                       "ERR||CANNOT RESET RENDERTARGET BECAUSE SCREEN IS NOT SET!",
                       "TRYING SET RENDER TARGET 5",
                       "ERR||TRYING SET RENDER TARGET 5",
                   });
    const auto image = readPng(shot);
    ASSERT_TRUE(image);
    // Rows follow each other without padding at three bytes a pixel: (3, 3) in this picture, 8
    // pixels wide, starts at byte 3 * (3 * 8 + 3) = 81.
    auto rgbAt = [&](int x, int y) {
        const uint8_t* p = &image->rgb[static_cast<size_t>(3 * (y * image->width + x))];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // Green shows that the fill after destroyimage reached the screen; had it gone elsewhere, this
    // pixel would still be the cleared black.
    EXPECT_EQ(rgbAt(0, 0), (std::vector<int>{0, 255, 0}));
    const uint16_t mixed = raster::blend(0xFFFF, 0x0000, 44);  // White at alpha 44 over black.
    // The PNG holds 8 bits a channel, so the 5 and 6 bit parts are widened by repeating their top
    // bits: red 31 becomes 248 | 7 = 255. A plain shift would stop at 248.
    const int red = (mixed >> 11) & 0x1F, green = (mixed >> 5) & 0x3F, blue = mixed & 0x1F;
    EXPECT_EQ(rgbAt(3, 3), (std::vector<int>{(red << 3) | (red >> 2), (green << 2) | (green >> 4),
                                             (blue << 3) | (blue >> 2)}));
    // The third and fourth numbers of fillrect are edges, not sizes: taken as a width, the 4 would
    // carry the white rectangle from x = 2 to x = 5.
    EXPECT_EQ(rgbAt(5, 0), (std::vector<int>{0, 0, 0}));
}

// The clip rectangle returns to the whole target on every change of render target, after
// the switches inside createimage and drawrotatestretchimage, and at each frame start.
TEST(ImageApi, ClipRectangleResets) {
    TestGame game;
    setUpGraphicsGame(game, 32, 24);
    // A smaller clip is set before each switch, so that a missing reset would show in the next
    // printed line. The (5, 6, 7, 8) at the end is left for start2 to find gone. An oversized
    // rectangle is cut to the target: -10 to 5000 reads back as 0 0 32 24.
    game.setMain(R"(
        local function clip(name) addconsole("T:" .. name .. " " .. table.concat({clipping()}, " ")) end
        local img = createimage(10, 6)
        local sprite = loadimage("sprite")
        local frames = 0
        function onmainloop()
            frames = frames + 1
            clip("start" .. frames)
            if frames > 1 then return end
            clipping(-10, -10, 5000, 5000) clip("wide")
            clipping(2, 3, 10, 12) clip("set")
            rendertarget(img) clip("image")
            clipping(1, 1, 4, 4) rendertarget() clip("screen")
            clipping(1, 1, 4, 4) createimage(3, 3) clip("create")
            clipping(1, 1, 4, 4) drawrotatestretchimage(sprite, img, 5, 5, 0, 0, 0, 16, 16) clip("rotstretch")
            clipping(5, 6, 7, 8)
        end
        function onstylusdown() addconsole("T:outside " .. tostring(clipping()) .. " " .. tostring(clipping(0, 0, 1, 1))) end
    )");
    const RunResult r = game.run(4, "3 stylusdown 1 1\n");
    // Frames 2, 3 and 4 call onmainloop, giving start1 to start3, and the stylus event falls
    // before the second call. Outside a frame clipping answers false both when reading and when
    // setting.
    EXPECT_EQ(outputs(r), (std::vector<std::string>{
                              "T:start1 0 0 32 24",
                              "T:wide 0 0 32 24",
                              "T:set 2 3 10 12",
                              "T:image 0 0 10 6",
                              "T:screen 0 0 32 24",
                              "T:create 0 0 32 24",
                              "T:rotstretch 0 0 32 24",
                              "T:outside false false",
                              "T:start2 0 0 32 24",
                              "T:start3 0 0 32 24",
                          }));
}

// drawrotatestretchimage: the work image is cleared to the source's colour key and takes
// that key, the source rectangle is stretched onto all of it, the caller's render target
// comes back with its whole clip, and the work image is drawn turned around (x, y).
TEST(ImageApi, RotateStretchGoesThroughTheWorkImage) {
    TestGame game;
    setUpGraphicsGame(game, 32, 24);
    // The canvas is cleared to black first because a created image is magenta, which would print
    // as M and hide what was drawn. Its small clip is there to be lost: the call must leave the
    // whole 8 x 6 behind.
    game.setMain(kOut + R"(
        local names = {[0] = ".", [63488] = "R", [2016] = "G", [31] = "B", [63519] = "M"}
        local function picture(tag, image)
            for y = 0, imageheight(image) - 1 do
                local row = ""
                for x = 0, imagewidth(image) - 1 do row = row .. (names[imagecolor(image, x, y)] or "?") end
                out(tag, row)
            end
        end
        -- Source R B M / M M G with green as its key: its magenta pixels are drawn.
        local source = createimage(3, 2)
        imagecolor(source, 0, 0, 255, 0, 0) imagecolor(source, 1, 0, 0, 0, 255) imagecolor(source, 2, 1, 0, 255, 0)
        colormask(source, 0, 255, 0)
        local work, canvas = createimage(6, 4), createimage(8, 6)
        rendertarget(canvas) clear(0, 0, 0) clipping(1, 1, 3, 3)
        out("call", drawrotatestretchimage(source, work, 4, 3, 0, 0, 0, 3, 2))
        out("after", table.concat({clipping()}, " "), point(0, 0, 0, 0, 255))
        rendertarget()
        picture("work", work)
        picture("canvas", canvas)
        function onmainloop() end
    )");
    const RunResult r = game.run(2);
    // Each source pixel fills 2 x 2 of the 6 x 4 work image. The green source pixel is the key and
    // is skipped, but the work image was cleared to green, so GG stands there and is skipped in
    // turn on the canvas. Centred on (4, 3), the work image covers columns 1 to 6 and rows 1 to 4,
    // beyond the old clip. The B at (0, 0) is the later point, which shows that the canvas is the
    // render target again.
    EXPECT_EQ(outputs(r), (std::vector<std::string>{
                              "T:call true",
                              "T:after 0 0 8 6 true",
                              "T:work RRBBMM",
                              "T:work RRBBMM",
                              "T:work MMMMGG",
                              "T:work MMMMGG",
                              "T:canvas B.......",
                              "T:canvas .RRBBMM.",
                              "T:canvas .RRBBMM.",
                              "T:canvas .MMMM...",
                              "T:canvas .MMMM...",
                              "T:canvas ........",
                          }))
        << r.text();
}

// A script angle is truncated to whole degrees and turned into the raster's angle as
// degrees x 0.017453292f in single precision, counter-clockwise: 60.9 draws exactly what
// the raster draws for 60 x 0.017453292f.
TEST(ImageApi, RotationTakesWholeDegreesFromTheAngleTable) {
    TestGame game;
    setUpGraphicsGame(game, 32, 24);
    game.setMain(R"(
        local sprite = loadimage("sprite")
        local canvas = createimage(24, 24)
        rendertarget(canvas) clear(0, 0, 0)
        drawrotateimage(sprite, 12, 12, 60.9)
        rendertarget()
        for y = 0, 23 do
            local row = {}
            for x = 0, 23 do row[#row + 1] = string.format("%04x", imagecolor(canvas, x, y)) end
            addconsole("T:" .. table.concat(row, " "))
        end
        function onmainloop() end
    )");
    const RunResult r = game.run(2);
    const std::vector<uint8_t> entry = spriteEntry();
    auto sprite = decodeImageEntry(entry.data(), entry.size());
    ASSERT_TRUE(sprite);
    // The game's ini names magenta as its transparent colour, so the reference sprite needs the
    // same key; without it the corners would be painted too.
    sprite->colourKey = kMagenta;
    auto canvas = Surface::create(24, 24);
    DrawState state;
    state.target = canvas.get();
    // The reference has to start as the script's canvas does: the whole 24 x 24 as clip, and black
    // beneath.
    state.clip = Rect{0, 0, 24, 24};
    raster::clear(state, 0);
    // 60.9 is cut to 60, not rounded to 61. Both factors stay float, since a product in double
    // could differ in its last bits and move an edge pixel.
    raster::blitRotated(state, 12, 12, 60.0f * 0.017453292f, *sprite);
    std::vector<std::string> expected;
    for (int y = 0; y < 24; ++y) {
        std::string row = "T:";
        for (int x = 0; x < 24; ++x) {
            // Six bytes hold a space, the four hex digits a 16-bit pixel can need, and the closing
            // null.
            char hex[6];
            // The first pixel gets no space before it, as with table.concat in the script, because
            // whole lines are compared.
            std::snprintf(hex, sizeof hex, x ? " %04x" : "%04x", canvas->row(y)[x]);
            row += hex;
        }
        expected.push_back(row);
    }
    EXPECT_EQ(outputs(r), expected) << r.text();
}

// Drawing into a created image and reading it back: source rectangles cut to the image,
// angles reduced modulo 360, an empty clip draws nothing, odd argument counts and hostile
// numbers are answered without harm, and outside a frame nothing draws.
TEST(ImageApi, DrawingEdgeCases) {
    TestGame game;
    setUpGraphicsGame(game, 32, 24);
    // same() demands a pixel that is not black, so two blank images do not pass as equal, and the
    // pair -90 and 90 is expected to differ, which shows that the comparison can fail. -1e300 is
    // held at the lowest 32-bit integer: -2147483648 leaves -128 modulo 360, and -128 + 360 = 232.
    // draw() clears its target before each call, so nothing from an earlier one counts as drawn.
    game.setMain(kOut + R"(
        local sprite = loadimage("sprite")
        local a, b = createimage(20, 20), createimage(20, 20)
        -- Equal pixels in two images, of which some are not black.
        local function same(x, y)
            local drawn = false
            for yy = 0, 19 do for xx = 0, 19 do
                if imagecolor(x, xx, yy) ~= imagecolor(y, xx, yy) then return false end
                drawn = drawn or imagecolor(x, xx, yy) ~= 0
            end end
            return drawn
        end
        local function draw(target, f, ...) rendertarget(target) clear(0, 0, 0) local r = f(...) rendertarget() return r end
        local angles = {}
        for _, pair in ipairs({{-90, 270}, {359.7, 359}, {720, 0}, {-1e300, 232}, {-90, 90}}) do
            draw(a, drawrotateimage, sprite, 10, 10, pair[1])
            draw(b, drawrotateimage, sprite, 10, 10, pair[2])
            angles[#angles + 1] = tostring(same(a, b))
        end
        out("angles", table.concat(angles, " "))
        -- Source rectangle from -4, -4: the image lands at 4, 4, nothing is read before it.
        draw(a, drawimage, sprite, 0, 0, -4, -4, 100, 100)
        draw(b, drawimage, sprite, 4, 4)
        out("cut", same(a, b), draw(a, drawimage, sprite, 0, 0, 1, 1, 1), draw(a, drawimage, sprite, 1e300, -1e300),
            draw(a, drawimage, sprite, 3, 3, -2147483648, -2147483648, 2147483647, 2147483647))
        -- Only three or seven arguments draw ("d"); every count answers true ("t").
        local counts, args = {}, {sprite, 2, 2, 0, 0, 16, 16, 0}
        for n = 1, 8 do
            local answer = draw(a, drawimage, unpack(args, 1, n))
            local drawn = false
            for yy = 0, 19 do for xx = 0, 19 do drawn = drawn or imagecolor(a, xx, yy) ~= 0 end end
            counts[n] = n .. (answer == true and "t" or "f") .. (drawn and "d" or "-")
        end
        out("counts", table.concat(counts, " "))
        draw(a, drawimage, sprite, -5, -5, 0, 0, 16, 16)
        draw(b, drawimage, sprite, 0, 0, 5, 5, 16, 16)
        out("negative", same(a, b))
        -- An empty clip rectangle draws nothing, except that a point inside the target is set.
        rendertarget(a) clear(0, 0, 8) clipping(0, 0, 0, 0)
        out("emptyclip", fillrect(0, 0, 20, 20, 255, 255, 255), point(1, 1, 255, 255, 255), drawimage(sprite, 0, 0),
            fillcircle(5, 5, 5, 255, 255, 255), drawstretchimage(sprite, 0, 0, 16, 16, 0, 0, 20, 20),
            point(20, 1, 255, 255, 255), point(-1, 1, 255, 255, 255), imagecolor(a, 8, 8), imagecolor(a, 1, 1))
        rendertarget(a)
        out("stretch", drawstretchimage(sprite, 0, 0, 16, 16, 10, 10, 5, 20), drawstretchimage(sprite, 0, 0, 0, 0, 0, 0, 1, 1),
            drawrotatestretchimage(sprite, 1999, 0, 0, 0, 0, 0, 1, 1), drawrotatestretchimage(1998, a, 0, 0, 0, 0, 0, 1, 1))
        rendertarget()
        out("notloaded", drawimage(0 / 0), drawimage(1e300, 0, 0), drawrotateimage(-1, 0, 0, 0))
        out("poly", poly(255, 0, 0), fillpoly(255, 0, 0), poly(255, 0, 0, 1, 1), fillpoly(255, 0, 0, 1, 1, 2),
            fillpoly(255, 0, 0, 1, 1, 5, 5), fillpoly(255, 0, 0, 1, 1, 5, 1, 3, 4, 0 / 0, 1e300))
        out("huge", fillrect(-1e300, -1e300, 1e300, 1e300, 1, 2, 3), line(-2147483648, 0, 2147483647, 23, 1, 2, 3),
            rect(-2147483648, -2147483648, 2147483647, 2147483647, 1, 2, 3), circle(16, 12, 1e9, 1, 2, 3),
            fillcircle(16, 12, 100000, 1, 2, 3), drawrotateimage(sprite, 2147483647, -2147483648, 45),
            drawstretchimage(sprite, -2147483648, 0, 2147483647, 16, 0, 0, 20, 20),
            drawstretchimage(sprite, 0, 0, 16, 16, -2147483648, -2147483648, 2147483647, 2147483647))
        -- The work image as its own source, and as the render target.
        rendertarget(a)
        out("overlap", drawrotatestretchimage(b, b, 10, 10, 45, 0, 0, 20, 20),
            drawrotatestretchimage(sprite, a, 10, 10, 0, 0, 0, 16, 16))
        rendertarget()
        function onmainloop() end
        function onstylusdown()
            out("outside", clear(1, 2, 3), point(1, 1, 1, 1, 1), fillrect(0, 0, 5, 5, 1, 1, 1), drawimage(sprite, 0, 0),
                drawrotatestretchimage(sprite, a, 0, 0, 0, 0, 0, 16, 16), rendertarget(), rendertarget(a),
                blending(7), blending(), imagewidth(sprite), getcolor(0, 0, 256))
        end
    )");
    // By the time of the stylus event the script's top level has made sprite and a, so the
    // refusals in "outside" are due to the missing frame and not to a missing image.
    const RunResult r = game.run(4, "3 stylusdown 1 1\n");
    // In "emptyclip" the 1 is the background, blue 8 cut to five bits (8 >> 3), untouched by the
    // fills, and 65535 is the white point. "notloaded" begins with true because drawimage with one
    // argument answers true without drawing. In "outside" blending() still reads 255 after
    // blending(7) was refused, and getcolor(0, 0, 256) gives 32: 256 >> 3 runs over the five blue
    // bits into green.
    EXPECT_EQ(outputs(r), (std::vector<std::string>{
                              "T:angles true true true true false",
                              "T:cut true true true true",
                              "T:counts 1t- 2t- 3td 4t- 5t- 6t- 7td 8t-",
                              "T:negative true",
                              "T:emptyclip true true true true true true true 1 65535",
                              "T:stretch true true false false",
                              "T:notloaded true false false",
                              "T:poly true true true true true true",
                              "T:huge true true true true true true true true",
                              "T:overlap true true",
                              "T:outside false false false false false false false false 255 16 32",
                          }));
    // 1999 is the missing work image and 1998 the missing source. 2147483647 is what 1e300 becomes
    // as an index: a number too large is held at the 32-bit limit.
    expectLines(r, {
                       "TRYING TO DRAW AN IMAGE NOT LOADED! 1999",
                       "ERR||TRYING TO DRAW AN IMAGE NOT LOADED! 1998",
                       "ERR||TRYING TO DRAW AN IMAGE NOT LOADED! 2147483647",
                       "ERR||TRYING TO DRAW AN IMAGE NOT LOADED! -1",
                   });
}
}  // namespace
