// The archive tool's JPEG, BMP and GIF readers: each packs to an image entry with the
// pixels the file holds, under the name loadimage builds from the file's name; other
// picture formats pack unchanged with a warning; opaque pixels that pack to the key
// colour are counted, or kept visible with --keep-opaque.
#include <gtest/gtest.h>

#include <cstdlib>

#include "storage/ResourceArchive.h"
#include "support/GameFolder.h"
#include "support/ScriptOutput.h"
#include "tools/PictureFixtures.h"
#include "tools/PngFixture.h"
#include "tools/ZempackRun.h"
#include "zempack/ImageEntry.h"
#include "zempack/PackInputs.h"
#include "zempack/PictureFile.h"

namespace {

constexpr uint16_t kKey = 0xF81F;  // --key 255,0,255

// RGBA pixels, a row at a time.
using Rgba = std::vector<uint8_t>;

// A 4 x 2 picture of four 8-bit-exact colours and transparent pixels, as RGBA.
const Rgba kPattern = {255, 0,  0,  255, 0, 255, 0, 255, 0,   0,   255, 255, 0,   0,   0,  0,
                       10,  20, 30, 255, 0, 0,   0, 0,   255, 255, 255, 255, 200, 100, 50, 255};

uint16_t rgb565(const uint8_t* p) {
    return p[3] < 128 ? kKey
                      : static_cast<uint16_t>((p[0] & 0xF8) << 8 | (p[1] & 0xFC) << 3 | p[2] >> 3);
}

std::vector<uint16_t> expected565(const Rgba& rgba) {
    std::vector<uint16_t> out;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) out.push_back(rgb565(&rgba[i]));
    return out;
}

// Packs `file` as `name` with the magenta key and returns the image entry `entry`.
std::vector<uint16_t> packed(const TempDir& dir, const std::string& name,
                             const std::vector<uint8_t>& file, const std::string& entry, int& width,
                             int& height) {
    dir.write("art/" + name, fromBytes(file));
    const ToolRun run = zempack(
        {"create", dir.path() + "zem.dat", "--key", "255,0,255", dir.path() + "art/" + name});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto content = readEntry(entry);
    if (!content) {
        ADD_FAILURE() << "no entry " << entry;
        return {};
    }
    return entryPixels(*content, width, height);
}

}  // namespace

// Lossless files give exact words; each case covers a layout the reader must undo
// (bottom-up rows, row padding, alpha bytes, interlacing, frame offsets, transparency).
TEST(PictureFormats, LosslessRoundTrips) {
    // 32-bit BMP alpha with every alpha byte zero: the bytes are padding, not alpha.
    Rgba noAlpha = kPattern;
    for (size_t i = 3; i < noAlpha.size(); i += 4) noAlpha[i] = 0;
    Rgba opaque = kPattern;
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    // GIF: a 2 x 5 interlaced frame at (1, 0) on a 4 x 5 screen, index 3 transparent,
    // shown for a tenth of a second, then a second frame that must not be drawn.
    const std::vector<uint8_t> palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    GifFrame first{1, 0, 2, 5, true, 3, {0, 1, 1, 2, 2, 3, 3, 0, 0, 0}, 10};
    GifFrame second{0, 0, 4, 5, false, -1, std::vector<uint8_t>(20, 2)};
    // A frame far off its screen leaves the screen see-through.
    GifFrame offScreen{8000, 5000, 2, 1, false, -1, {0, 2}};
    const uint16_t r = 0xF800, g = 0x07E0, b = 0x001F;
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* entry;
        int width, height;
        std::vector<uint16_t> expected;
    };
    const std::vector<Case> cases = {
        {"pic.bmp", encodeBmpFixture(4, 2, 24, kPattern), "pic.bmp.img", 4, 2, expected565(opaque)},
        {"top.BMP", encodeBmpFixture(4, 2, 24, kPattern, true), "top.BMP.img", 4, 2,
         expected565(opaque)},
        {"alpha.bmp", encodeBmpFixture(4, 2, 32, noAlpha), "alpha.bmp.img", 4, 2,
         expected565(opaque)},
        {"pic.gif",
         encodeGifFixture(4, 5, palette, {first, second}),
         "pic.gif.img",
         4,
         5,
         {kKey, r,    g,    kKey, kKey, g,    b,    kKey, kKey, b,
          kKey, kKey, kKey, kKey, r,    kKey, kKey, r,    r,    kKey}},
        {"off.gif", encodeGifFixture(3, 3, palette, {offScreen}), "off.gif.img", 3, 3,
         std::vector<uint16_t>(9, kKey)},
    };
    GameFolder game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.empty());
        int width = 0, height = 0;
        EXPECT_EQ(packed(game.dir(), c.name, c.file, c.entry, width, height), c.expected);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

// JPEG is lossy: flat 8 x 8 blocks at quality 100 come back within a few levels, which
// is within one RGB565 step of the packed source colour.
TEST(PictureFormats, JpegRoundTrips) {
    struct Block {
        uint8_t r, g, b;
    };
    const Block blocks[] = {{200, 40, 30}, {20, 60, 220}};
    std::vector<uint8_t> rgb, grey, cmyk;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const Block& k = blocks[x / 8];
            rgb.insert(rgb.end(), {k.r, k.g, k.b});
            grey.push_back(k.g);
            // Inverted CMYK (255 = no ink) of the same colour with no black.
            cmyk.insert(cmyk.end(), {k.r, k.g, k.b, 255});
        }
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* entry;
        bool grey;
    };
    const std::vector<Case> cases = {
        {"pic.jpg", encodeJpegFixture(16, 8, 3, rgb), "pic.img", false},
        {"Prog.JPG", encodeJpegFixture(16, 8, 3, rgb, true), "Prog.img", false},
        {"grey.jpeg", encodeJpegFixture(16, 8, 1, grey), "grey.jpeg.img", true},
        {"print.jpg", encodeJpegFixture(16, 8, 4, cmyk), "print.img", false},
    };
    GameFolder game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int width = 0, height = 0;
        const std::vector<uint16_t> pixels =
            packed(game.dir(), c.name, c.file, c.entry, width, height);
        ASSERT_EQ(pixels.size(), 16u * 8u);
        EXPECT_EQ(width, 16);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const Block& k = blocks[(i % 16) / 8];
            const int want[] = {c.grey ? k.g : k.r, k.g, c.grey ? k.g : k.b};
            const int got[] = {(pixels[i] >> 11) << 3, ((pixels[i] >> 5) & 63) << 2,
                               (pixels[i] & 31) << 3};
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_LE(std::abs(got[ch] - want[ch]), 10) << "pixel " << i << " channel " << ch;
        }
    }
}

// What a script sees: loadimage with each file's own name finds its entry.
TEST(PictureFormats, LoadimageFindsEachFileByItsName) {
    GameFolder folder;
    const TempDir& dir = folder.dir();
    dir.write("art/pic.jpg", fromBytes(encodeJpegFixture(3, 2, 1, {1, 2, 3, 4, 5, 6})));
    dir.write("art/pic.bmp", fromBytes(encodeBmpFixture(5, 2, 24, Rgba(40, 255))));
    dir.write("art/pic.gif", fromBytes(encodeGifFixture(7, 2, {0, 0, 0, 1, 1, 1},
                                                        {{0, 0, 1, 1, false, -1, {1}}})));
    std::vector<ArchiveInput> entries;
    std::string error;
    ASSERT_TRUE(collectEntries({dir.path() + "art"}, PackOptions{}, entries, error)) << error;
    TestGame game;
    for (const ArchiveInput& e : entries) game.addEntry(e.name, e.content, e.compress);
    game.setMain(
        "for _, name in ipairs({'pic.jpg', 'pic.bmp', 'pic.gif'}) do\n"
        "  local i = loadimage(name)\n"
        "  addconsole('T:' .. name .. ' ' .. (i and imagewidth(i) or 'none'))\n"
        "end\n");
    const RunResult r = game.run(3);
    EXPECT_EQ(outputs(r), (std::vector<std::string>{"T:pic.jpg 3", "T:pic.bmp 5", "T:pic.gif 7"}))
        << r.text();
}

TEST(PictureFormats, OtherPictureFormatsPackUnchangedWithAWarning) {
    GameFolder game;
    const TempDir& dir = game.dir();
    dir.write("art/ship.tga", "TGA bytes");
    dir.write("art/notes.txt", "text");
    const ToolRun run = zempack({"create", dir.path() + "zem.dat", dir.path() + "art"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "zempack: warning: " + dir.path() +
                           "art/ship.tga: picture format not supported; stored as it is, so "
                           "loadimage cannot read it\n");
    EXPECT_EQ(readEntry("ship.tga"), bytesOf("TGA bytes"));
    EXPECT_EQ(readEntry("notes.txt"), bytesOf("text"));

    // A supported extension over bytes of no known format is an error naming the file.
    dir.write("bad/ship.gif", "GIF? no");
    const ToolRun bad = zempack({"create", dir.path() + "bad.dat", dir.path() + "bad"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.err,
              "zempack: " + dir.path() + "bad/ship.gif: not a PNG, JPEG, BMP or GIF picture\n");
}

// A 4 x 3 sprite: a black outline around white, transparent corners. With the default
// black key the outline packs to the key and would vanish.
TEST(PictureFormats, OpaquePixelsOnTheKeyColour) {
    const uint8_t T[] = {0, 0, 0, 0}, K[] = {0, 0, 0, 255}, W[] = {255, 255, 255, 255};
    std::vector<uint8_t> rows;
    for (const uint8_t* p : {T, K, K, T, K, W, W, K, T, K, K, T}) rows.insert(rows.end(), p, p + 4);
    PngFixture sprite;
    sprite.width = 4;
    sprite.height = 3;
    sprite.colourType = 6;  // RGBA
    sprite.rows = rows;
    GameFolder game;
    const TempDir& dir = game.dir();
    dir.write("sprite.png", fromBytes(encodePngFixture(sprite)));
    const std::string file = dir.path() + "sprite.png";
    struct Case {
        std::vector<std::string> options;
        std::string warning;
        uint16_t outline;
    };
    const std::vector<Case> cases = {
        {{},
         "zempack: warning: " + file +
             ": 6 opaque pixels have the key colour and will be "
             "see-through (--keep-opaque keeps them)\n",
         0x0000},
        {{"--keep-opaque"}, "", 0x0020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        std::vector<std::string> args = {"create", dir.path() + "zem.dat"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(file);
        const ToolRun run = zempack(args);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, c.warning);
        int width = 0, height = 0;
        const uint16_t o = c.outline, w = 0xFFFF;
        EXPECT_EQ(entryPixels(*readEntry("sprite.img"), width, height),
                  (std::vector<uint16_t>{0, o, o, 0, o, w, w, o, 0, o, o, 0}));
    }
    // The nearest other colour is one green step away, downwards when green is full.
    EXPECT_EQ(nearestOtherColour(0x0000), 0x0020);
    EXPECT_EQ(nearestOtherColour(0xF81F), 0xF83F);
    EXPECT_EQ(nearestOtherColour(0x07E0), 0x07C0);
    EXPECT_EQ(nearestOtherColour(0xFFFF), 0xFFDF);
}

// Every cut of each small file is refused, or decodes what it holds and says so (or
// is the whole picture): never a read outside the bytes (the sanitizer build checks).
// A damaged header is refused with the limit it passes.
TEST(PictureFormats, CutFilesDecodeAsFarAsTheyGoAndSaySo) {
    const std::vector<std::vector<uint8_t>> files = {
        encodeJpegFixture(16, 8, 3, std::vector<uint8_t>(16 * 8 * 3, 90), true),
        encodeBmpFixture(4, 2, 24, kPattern),
        encodeGifFixture(4, 5, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3},
                         {{1, 0, 2, 5, true, 3, {0, 1, 1, 2, 2, 3, 3, 0, 0, 0}}}),
    };
    for (const std::vector<uint8_t>& file : files) {
        RgbaImage whole;
        std::string error;
        ASSERT_TRUE(decodePicture(file.data(), file.size(), whole, error)) << error;
        for (size_t length = 0; length < file.size(); ++length) {
            SCOPED_TRACE(length);
            RgbaImage image;
            if (decodePicture(file.data(), length, image, error)) {
                EXPECT_EQ(image.pixels.size(), 4u * image.width * image.height);
                if (image.warning.empty()) {
                    EXPECT_EQ(image.pixels, whole.pixels);
                }
            } else {
                EXPECT_FALSE(error.empty());
            }
        }
    }
    // A BMP header claiming 100000 x 100000 pixels is refused before anything is read.
    std::vector<uint8_t> huge = encodeBmpFixture(1, 1, 24, {1, 2, 3, 255});
    huge[20] = huge[24] = 1;  // 65536 + 1 on each side.
    RgbaImage image;
    std::string error;
    EXPECT_FALSE(decodePicture(huge.data(), huge.size(), image, error));
    EXPECT_EQ(error, "image too large: 65,537 \xC3\x97 65,537 is over the 268,435,456-pixel limit");
}
