// The rules the archive tool's picture readers follow where files differ from the
// common case: BMP alpha only from a BITMAPV4/V5 alpha mask, bit-field channels widened
// by repeating their bits, a GIF's first frame composited and clipped to its screen,
// files cut short decoded as far as they go with a warning, and no picture packed that
// the runtime would refuse to load.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include "storage/ResourceArchive.h"
#include "support/GameFolder.h"
#include "tools/PictureFixtures.h"
#include "tools/ZempackRun.h"
#include "zempack/PictureFile.h"

namespace {

// Red, green, blue and alpha of every pixel, top row first.
std::vector<uint8_t> decoded(const std::vector<uint8_t>& file, int& width, int& height,
                             std::string* warning = nullptr) {
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(decodePicture(file.data(), file.size(), image, error)) << error;
    width = image.width;
    height = image.height;
    if (warning) *warning = image.warning;
    return image.pixels;
}

using Pixels = std::vector<uint8_t>;

TEST(PictureRules, BmpAlphaAndChannels) {
    // 32-bit without masks: the fourth byte is padding, whatever it holds.
    const Pixels stray = {10, 20, 30, 0, 40, 50, 60, 7, 70, 80, 90, 255, 1, 2, 3, 128};
    const std::vector<uint32_t> argb8888 = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    const std::vector<uint32_t> argb4444 = {0x0F00, 0x00F0, 0x000F, 0xF000};
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        Pixels expected;  // 2 x 2, RGBA.
    } cases[] = {
        {"32-bit without masks",
         encodeBmpFixture(2, 2, 32, stray),
         {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 1, 2, 3, 255}},
        {"V5 with an alpha mask",
         encodeBitfieldBmpFixture(2, 2, 32, argb8888, 124,
                                  {0x00FF0000, 0x8000FF00, 0xFF0000FF, 0x40102030}),
         {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255, 16, 32, 48, 64}},
        {"V5 whose alpha is zero everywhere",
         encodeBitfieldBmpFixture(2, 2, 32, argb8888, 124,
                                  {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00102030}),
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 16, 32, 48, 255}},
        {"alpha mask in a 40-byte header's bit fields is not read",
         encodeBitfieldBmpFixture(2, 2, 32, argb8888, 40,
                                  {0x00FF0000, 0x8000FF00, 0xFF0000FF, 0x40102030}),
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 16, 32, 48, 255}},
        // Four bits widen by repetition: F is FF, 8 is 88.
        {"ARGB4444 in a V4 header",
         encodeBitfieldBmpFixture(2, 2, 16, argb4444, 108, {0xFFFF, 0xF888, 0x0FFF, 0x8F00}),
         {255, 255, 255, 255, 136, 136, 136, 255, 255, 255, 255, 0, 255, 0, 0, 136}},
        {"RGB565 bit fields",
         encodeBitfieldBmpFixture(2, 2, 16, {0xF800, 0x07E0, 0x001F, 0}, 40,
                                  {0xFFFF, 0xF800, 0x07E0, 0x0841}),
         {255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255, 8, 8, 8, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int width = 0, height = 0;
        EXPECT_EQ(decoded(c.file, width, height), c.expected);
        EXPECT_EQ(width, 2);
        EXPECT_EQ(height, 2);
    }
}

TEST(PictureRules, GifFirstFrameIsWhatAViewerShowsFirst) {
    const std::vector<uint8_t> palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
    const Pixels R = {255, 0, 0, 255}, G = {0, 255, 0, 255}, B = {0, 0, 255, 255}, T = {0, 0, 0, 0};
    const auto row = [](std::initializer_list<Pixels> pixels) {
        Pixels out;
        for (const Pixels& p : pixels) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct Case {
        const char* name;
        std::vector<GifFrame> frames;  // On a 4 x 1 screen.
        Pixels expected;
    } cases[] = {
        // Blocks without a delay are parts of one frame, as more than 256 colours are
        // written; the first block shown for a time ends it.
        {"blocks composited up to the first with a delay",
         {{0, 0, 2, 1, false, -1, {0, 0}},
          {2, 0, 1, 1, false, -1, {1}, 5},
          {3, 0, 1, 1, false, -1, {2}}},
         row({R, R, G, T})},
        {"a first block with a delay stands alone",
         {{0, 0, 1, 1, false, -1, {0}, 10}, {1, 0, 1, 1, false, -1, {1}}},
         row({R, T, T, T})},
        {"a block disposed to the background is cleared before the next",
         {{0, 0, 2, 1, false, -1, {0, 0}, 0, DISPOSE_BACKGROUND}, {1, 0, 1, 1, false, -1, {2}}},
         row({T, B, T, T})},
        {"a block disposed to the previous picture is undone",
         {{0, 0, 1, 1, false, -1, {0}},
          {0, 0, 2, 1, false, -1, {1, 1}, 0, DISPOSE_PREVIOUS},
          {3, 0, 1, 1, false, -1, {2}}},
         row({R, T, T, B})},
        {"a block past the screen's edge is clipped to it",
         {{2, 0, 3, 1, false, 1, {2, 1, 0}}},
         row({T, T, B, T})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int width = 0, height = 0;
        EXPECT_EQ(decoded(encodeGifFixture(4, 1, palette, c.frames), width, height), c.expected);
        EXPECT_EQ(width, 4);
        EXPECT_EQ(height, 1);
    }
}

// A file cut short packs what it holds, with a warning naming it and what is missing;
// only a file of which nothing decodes stops the pack.
TEST(PictureRules, CutFilesPackWhatTheyHoldWithAWarning) {
    const std::vector<uint8_t> palette = {255, 0, 0, 0, 255, 0};
    // Noise, so that its data takes several blocks of 255 bytes.
    std::vector<uint8_t> noise(64 * 64);
    uint32_t state = 12345;
    for (uint8_t& index : noise) {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        index = state & 1;
    }
    std::vector<uint8_t> gif =
        encodeGifFixture(64, 64, palette, {{0, 0, 64, 64, false, -1, noise}});
    gif.resize(gif.size() - 40);  // Into the last data block.
    std::vector<uint8_t> bmp = encodeBmpFixture(4, 4, 24, Pixels(64, 200));
    bmp.resize(54 + 2 * 12 + 5);  // Two of four rows and a part of the third.
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* warning;
    } cases[] = {
        {"cut.gif", gif, "rows of its first frame are there"},
        {"cut.bmp", bmp, "cut short: 2 of 4 rows are there; the rest is see-through"},
    };
    GameFolder game;
    const TempDir& dir = game.dir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, fromBytes(c.file));
        const ToolRun run = zempack({"create", dir.path() + "zem.dat", dir.path() + c.name});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.err.find("zempack: warning: " + dir.path() + c.name + ": cut short"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(c.warning), std::string::npos) << run.err;
    }
    std::vector<uint8_t> headerOnly = encodeBmpFixture(4, 4, 24, Pixels(64, 200));
    headerOnly.resize(54);
    dir.write("empty.bmp", fromBytes(headerOnly));
    const ToolRun run = zempack({"create", dir.path() + "zem.dat", dir.path() + "empty.bmp"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "zempack: " + dir.path() + "empty.bmp: damaged: no pixel data\n");
}

// The tool takes exactly the sizes the runtime loads: a side of 2^20 passes, one pixel
// more does not, however few pixels the picture has.
TEST(PictureRules, NoPictureIsPackedThatTheRuntimeRefuses) {
    struct Case {
        int width, height;
        const char* refusal;  // Empty: packs and loads.
    } cases[] = {
        {1, 1 << 20, ""},
        {1, (1 << 20) + 1,
         "image too large: 1 \xC3\x97 1,048,577 has a side over the 1,048,576-pixel limit"},
        {2097152, 1,
         "image too large: 2,097,152 \xC3\x97 1 has a side over the 1,048,576-pixel limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        // A 24-bit header claiming the size, with no pixels: a refusal must come from the
        // size, before the missing pixels are noticed.
        std::vector<uint8_t> bmp = encodeBmpFixture(1, 1, 24, {1, 2, 3, 255});
        for (int i = 0; i < 4; ++i) {
            bmp[18 + i] = static_cast<uint8_t>(c.width >> (8 * i));
            bmp[22 + i] = static_cast<uint8_t>(c.height >> (8 * i));
        }
        RgbaImage image;
        std::string error;
        const bool ok = decodePicture(bmp.data(), bmp.size(), image, error);
        if (*c.refusal) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, c.refusal);
        } else {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(image.height, c.height);
        }
    }
}

}  // namespace
