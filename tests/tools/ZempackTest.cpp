// The archive tool on temp folders: create/list/extract round trips read back through
// the runtime's reader, refused names and arguments, and PNG conversion to exact RGB565.
#include <gtest/gtest.h>
#include <png.h>

#include "storage/ResourceArchive.h"
#include "support/GameFolder.h"
#include "tools/PngFixture.h"
#include "tools/ZempackRun.h"
#include "zempack/ArchiveWriter.h"
#include "zempack/ImageEntry.h"

namespace {

// Runs whole zempack commands on temporary folders and checks exit codes, messages and the entries
// that result. Tests that use readEntry write their archive as zem.dat in the GameFolder's folder,
// so the runtime's reader opens what the tool produced. This helper describes a PNG for
// encodePngFixture, with defaults for the parts few cases need; a transparentGrey of -1 stands for
// no transparent grey. The picture tests then decode the stored entry with entryPixels and compare
// exact words.
PngFixture png(int width, int height, int colourType, int bitDepth, std::vector<uint8_t> rows,
               std::vector<uint8_t> palette = {}, std::vector<uint8_t> paletteAlpha = {},
               int transparentGrey = -1, bool interlaced = false) {
    PngFixture f;
    f.width = width;
    f.height = height;
    f.colourType = colourType;
    f.bitDepth = bitDepth;
    f.rows = std::move(rows);
    f.palette = std::move(palette);
    f.paletteAlpha = std::move(paletteAlpha);
    f.transparentGrey = transparentGrey;
    f.interlaced = interlaced;
    return f;
}

}  // namespace

TEST(Zempack, CreateListExtractRoundTrip) {
    GameFolder game;
    const TempDir& dir = game.dir();
    const std::string script = "function onmainloop() end\n";
    // A long run of one byte is sure to shrink, so the compressed pass must list this entry as
    // compressed.
    const std::string zeros(4000, '\0');
    dir.write("src/main.zem", script);
    dir.write("src/sub/zeros.bin", zeros);
    dir.write("src/empty.txt", "");
    dir.write("extra/notes.txt", "loose file");

    // The second pass writes over the first one's zem.dat, so replacing an existing archive is
    // exercised too.
    for (bool store : {false, true}) {
        SCOPED_TRACE(store ? "--store" : "compressed");
        std::vector<std::string> args = {"create", dir.path() + "zem.dat"};
        if (store) args.push_back("--store");
        args.push_back(dir.path() + "src");
        args.push_back(dir.path() + "extra/notes.txt");
        const ToolRun created = zempack(args);
        ASSERT_EQ(created.code, 0) << created.err;
        // Three files come from src and one is named directly, which makes four entries.
        EXPECT_EQ(created.out, "wrote " + dir.path() + "zem.dat: 4 entries\n");

        // The runtime reads what the tool wrote.
        EXPECT_EQ(readEntry("main.zem"), bytesOf(script));
        // A file found in a folder is named by its path below that folder, with a forward slash; a
        // file given directly keeps just its file name, as notes.txt does.
        EXPECT_EQ(readEntry("sub/zeros.bin"), bytesOf(zeros));
        // An empty file must come back as a present entry with no bytes, which differs from an
        // absent one.
        EXPECT_EQ(readEntry("empty.txt"), std::vector<uint8_t>{});
        EXPECT_EQ(readEntry("notes.txt"), bytesOf("loose file"));

        const ToolRun listed = zempack({"list", dir.path() + "zem.dat"});
        ASSERT_EQ(listed.code, 0) << listed.err;
        const size_t zerosAt = listed.out.find("sub/zeros.bin");
        // Cuts out the whole line, newline included, so that the endings compared below can
        // include it.
        const std::string zerosLine =
            listed.out.substr(zerosAt, listed.out.find('\n', zerosAt) + 1 - zerosAt);
        EXPECT_EQ(listed.out.substr(0, listed.out.find('\n')).find("name"), 0u);
        // The script is 26 bytes long. Both passes expect equal sizes and "no", so even without
        // --store this short text is kept uncompressed.
        EXPECT_NE(listed.out.find("main.zem                                26         26 no\n"),
                  std::string::npos)
            << listed.out;
        if (store) {
            EXPECT_EQ(zerosLine, "sub/zeros.bin                         4000       4000 no\n");
        } else {
            // Only the name, the full size and the blanks after it are compared, since the exact
            // packed size depends on the compressor.
            EXPECT_EQ(zerosLine.substr(0, 48), "sub/zeros.bin                         4000      ");
            EXPECT_EQ(zerosLine.substr(zerosLine.size() - 4), "yes\n");
        }

        const ToolRun extracted =
            zempack({"extract", dir.path() + "zem.dat", "sub/zeros.bin", dir.path() + "out.bin"});
        ASSERT_EQ(extracted.code, 0) << extracted.err;
        EXPECT_EQ(dir.read("out.bin"), zeros);
    }
    // The archive left by the last pass is used here. Asking for an entry it does not hold is a
    // failure (1), not a usage error (2).
    const ToolRun missing = zempack({"extract", dir.path() + "zem.dat", "absent"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "zempack: no entry \"absent\" in " + dir.path() + "zem.dat\n");
}

TEST(Zempack, RefusesLongAndDuplicateNames) {
    TempDir dir;
    // 31 characters is the longest name accepted, so this one must pass while the 32-character
    // name below is refused.
    const std::string name31(31, 'n');
    dir.write("ok/" + name31, "x");
    dir.write("long/" + std::string(32, 'n'), "x");
    dir.write("long/" + std::string(28, 'p') + ".png", "not looked at");  // 32 bytes as .img too.
    dir.write("dup/a.img", "x");
    // A picture is stored under the .img name, so a.PNG becomes a.img and meets the file above.
    // The upper-case extension shows that case does not matter when pictures are recognised.
    dir.write("dup/a.PNG", "y");

    EXPECT_EQ(zempack({"create", dir.path() + "ok.dat", dir.path() + "ok"}).code, 0);
    const ToolRun tooLong = zempack({"create", dir.path() + "long.dat", dir.path() + "long"});
    EXPECT_EQ(tooLong.code, 1);
    EXPECT_NE(tooLong.err.find("at most 31"), std::string::npos) << tooLong.err;
    // Two names in the folder are too long, yet the message must stay on one line.
    EXPECT_EQ(std::count(tooLong.err.begin(), tooLong.err.end(), '\n'), 1);
    EXPECT_FALSE(dir.exists("long.dat"));

    const ToolRun duplicate = zempack({"create", dir.path() + "dup.dat", dir.path() + "dup"});
    EXPECT_EQ(duplicate.code, 1);
    // The content "y" is no PNG, but the message must name the clashing entry.
    EXPECT_NE(duplicate.err.find("\"a.img\""), std::string::npos) << duplicate.err;
    EXPECT_FALSE(dir.exists("dup.dat"));
}

// Entry names come from an archive that may be hostile: listing, extracting and failing
// show them with their control characters escaped, never sent to the terminal.
TEST(Zempack, HostileEntryNamesAreShownEscaped) {
    TempDir dir;
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, \x07a
    // would be read as one escape. The name holds an escape, a bell and a carriage return.
    const std::string hostile = "\x1b]0;owned\x07" "a\rb";
    std::string error;
    // The archive is written directly, so no file on disk has to carry this name.
    ASSERT_TRUE(writeArchive(dir.path() + "zem.dat", {{hostile, bytesOf("x"), false}}, error))
        << error;

    const ToolRun listed = zempack({"list", dir.path() + "zem.dat"});
    ASSERT_EQ(listed.code, 0) << listed.err;
    EXPECT_EQ(listed.out.find('\x1b'), std::string::npos);
    // The escape character is shown in octal as \033, while the bell and the carriage return
    // appear in hex as \x07 and \x0d.
    EXPECT_NE(listed.out.find("\\033]0;owned\\x07a\\x0db"), std::string::npos) << listed.out;

    // Escaping applies only to what is shown: the raw name must still find the entry.
    const ToolRun extracted =
        zempack({"extract", dir.path() + "zem.dat", hostile, dir.path() + "out.bin"});
    ASSERT_EQ(extracted.code, 0) << extracted.err;
    EXPECT_EQ(extracted.out.find('\x1b'), std::string::npos) << extracted.out;
    EXPECT_EQ(dir.read("out.bin"), "x");

    // The added character makes the name unknown, so the raw name passes through the error message
    // instead.
    const ToolRun missing = zempack({"extract", dir.path() + "zem.dat", hostile + "!"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err.find('\x1b'), std::string::npos) << missing.err;
}

TEST(Zempack, UsageAndFailureCodes) {
    TempDir dir;
    dir.write("f.txt", "x");
    dir.write("bad.dat", "not an archive");
    // The eight signature bytes are correct and no valid chunk follows, so the failure has to come
    // from decoding and not from the signature.
    dir.write("broken.png", "\x89PNG\r\n\x1a\n and then nothing");
    const std::string f = dir.path() + "f.txt";
    const std::string out = dir.path() + "o.dat";
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    // Code 2 means the command line itself is wrong, 1 that a well-formed command failed, and 0
    // success. Key parts end at 255, so 1,2,256 is a usage error just as 1,2 is.
    const std::vector<Case> cases = {
        {{}, 2},
        {{"pack"}, 2},
        {{"create"}, 2},
        {{"create", out}, 2},
        {{"create", out, "--fast", f}, 2},
        {{"create", out, "--key", "1,2", f}, 2},
        {{"create", out, "--key", "1,2,256", f}, 2},
        {{"create", out, "--key"}, 2},
        {{"list"}, 2},
        {{"extract", out}, 2},
        {{"create", out, dir.path() + "missing"}, 1},
        {{"create", out, dir.path() + "broken.png"}, 1},
        {{"create", dir.path() + "no-folder/o.dat", f}, 1},
        {{"list", dir.path() + "missing.dat"}, 1},
        {{"list", dir.path() + "bad.dat"}, 1},
        {{"create", out, "--key", "255,0,255", "--store", f}, 0},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const ToolRun run = zempack(c.args);
        EXPECT_EQ(run.code, c.code);
        if (c.code == 1) {
            // rfind with position 0 can match only at the start, so this tests for a prefix.
            EXPECT_EQ(run.err.rfind("zempack: ", 0), 0u) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
        if (c.code == 2) {
            // The usage, after a line naming what is wrong when there was one.
            const bool named = run.err.rfind("zempack: ", 0) == 0;
            // The usage must start at offset 0, or right after the first newline when a "zempack:
            // " line precedes it. If it is absent, find gives npos and the check fails.
            EXPECT_EQ(run.err.find("usage: "), named ? run.err.find('\n') + 1 : 0u) << run.err;
        }
    }
}

TEST(Zempack, ImageEntryLayout) {
    const uint16_t pixels[] = {0x1234, 0xABCD, 0xF00F, 1, 2, 3};
    const std::vector<uint8_t> entry = encodeImageEntry(3, 2, pixels);
    // Width 3 and height 2 come first as little-endian 32-bit values, then eight zero bytes. Each
    // row has 6 bytes of pixels and 2 of padding, so the entry is 16 + 2 * 8 = 32 bytes long.
    const std::vector<uint8_t> expected = {3, 0, 0, 0, 2, 0,    0,    0,    0,    0,    0,
                                           0, 0, 0, 0, 0, 0x34, 0x12, 0xCD, 0xAB, 0x0F, 0xF0,
                                           0, 0, 1, 0, 2, 0,    3,    0,    0,    0};
    EXPECT_EQ(entry, expected);
    // Two pixels already fill four bytes, so an even width gets no padding.
    EXPECT_EQ(encodeImageEntry(2, 1, pixels).size(), 16u + 4u);
}

// Each PNG colour type and depth converts to exact RGB565 words, with the --key
// colour (255, 0, 255 = 0xF81F) standing in for pixels whose alpha is below 128.
TEST(Zempack, PngConversion) {
    constexpr uint16_t kKey = 0xF81F;
    struct Case {
        const char* what;
        PngFixture png;
        std::vector<uint16_t> expected;
    };
    // Channels are cut down to their top bits, not rounded: 10, 20, 30 becomes 1, 5, 3, and 1 <<
    // 11 | 5 << 5 | 3 is 0x08A3. Samples of 16 bits count by their high byte, so alpha 0x7FFF is
    // 127 and gives the key, while 0x8000 is 128 and stays opaque. Packed samples run from the top
    // bit down: 0b10010000 at 2 bits is palette index 2, 1, 0. A palette entry beyond the end of
    // paletteAlpha is opaque.
    const std::vector<Case> cases = {
        {"grey 8-bit",
         png(3, 1, PNG_COLOR_TYPE_GRAY, 8, {0x00, 0x80, 0x33}),
         {0x0000, 0x8410, 0x3186}},
        {"grey 1-bit",
         png(3, 2, PNG_COLOR_TYPE_GRAY, 1, {0b10100000, 0b01000000}),
         {0xFFFF, 0, 0xFFFF, 0, 0xFFFF, 0}},
        {"grey 16-bit keeps the high byte",
         png(2, 1, PNG_COLOR_TYPE_GRAY, 16, {0x12, 0x34, 0xFF, 0x00}),
         {0x1082, 0xFFFF}},
        {"grey with tRNS",
         png(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0x80, 0x33}, {}, {}, 0x80),
         {kKey, 0x3186}},
        {"grey and alpha",
         png(3, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0x80, 0, 0x80, 127, 0x80, 128}),
         {kKey, kKey, 0x8410}},
        {"grey and alpha 16-bit",
         png(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0x33, 0x99, 0x80, 0x00}),
         {0x3186}},
        {"RGB",
         png(4, 1, PNG_COLOR_TYPE_RGB, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30}),
         {0xF800, 0x07E0, 0x001F, 0x08A3}},
        {"RGB 16-bit", png(1, 1, PNG_COLOR_TYPE_RGB, 16, {200, 1, 100, 2, 50, 3}), {0xCB26}},
        {"RGBA",
         png(3, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {10, 20, 30, 127, 10, 20, 30, 128, 0, 0, 0, 255}),
         {kKey, 0x08A3, 0x0000}},
        {"RGBA 16-bit",
         png(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16,
             {10, 0, 20, 0, 30, 0, 0x7F, 0xFF, 10, 0, 20, 0, 30, 0, 0x80, 0}),
         {kKey, 0x08A3}},
        {"palette with tRNS",
         png(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2}, {255, 0, 0, 0, 0, 255, 200, 100, 50},
             {255, 0}),
         {0xF800, kKey, 0xCB26}},
        {"palette 2-bit",
         png(3, 1, PNG_COLOR_TYPE_PALETTE, 2, {0b10010000}, {255, 0, 0, 0, 0, 255, 200, 100, 50}),
         {0xCB26, 0x001F, 0xF800}},
        {"interlaced RGB",
         png(3, 3, PNG_COLOR_TYPE_RGB, 8,
             {255, 0,   0,   0,   255, 0, 0,   0, 255, 10, 20,  30, 0, 0,
              0,   255, 255, 255, 0,   0, 255, 0, 255, 0,  255, 0,  0},
             {}, {}, -1, true),
         {0xF800, 0x07E0, 0x001F, 0x08A3, 0x0000, 0xFFFF, 0x001F, 0x07E0, 0xF800}},
    };

    GameFolder game;
    const TempDir& dir = game.dir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = encodePngFixture(c.png);
        ASSERT_FALSE(bytes.empty());
        // The mixed-case extension must still be recognised, and the rest of the name must keep
        // its case in the entry.
        dir.write("art/Picture.Png", fromBytes(bytes));
        const ToolRun run =
            zempack({"create", dir.path() + "zem.dat", "--key", "255,0,255", dir.path() + "art"});
        ASSERT_EQ(run.code, 0) << run.err;
        // The picture is replaced by its converted form, so nothing may be stored under the
        // original name.
        EXPECT_FALSE(readEntry("Picture.Png").has_value());
        const auto entry = readEntry("Picture.img");
        ASSERT_TRUE(entry.has_value());
        int width = 0, height = 0;
        // entryPixels also checks the entry's length and its row padding, so each case covers the
        // layout as well.
        EXPECT_EQ(entryPixels(*entry, width, height), c.expected);
        EXPECT_EQ(width, c.png.width);
        EXPECT_EQ(height, c.png.height);
        // Header bytes 8 to 15, after the width and height, must be zero.
        EXPECT_EQ(std::vector<uint8_t>(entry->begin() + 8, entry->begin() + 16),
                  std::vector<uint8_t>(8, 0));
    }
}

TEST(Zempack, DefaultKeyIsBlack) {
    GameFolder game;
    const TempDir& dir = game.dir();
    // Both pixels are white and differ only in alpha, so the black word in the result can come
    // only from the key.
    const PngFixture picture =
        png(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {255, 255, 255, 0, 255, 255, 255, 255});
    dir.write("title.png", fromBytes(encodePngFixture(picture)));
    ASSERT_EQ(zempack({"create", dir.path() + "zem.dat", dir.path() + "title.png"}).code, 0);
    const auto entry = readEntry("title.img");
    ASSERT_TRUE(entry.has_value());
    int width = 0, height = 0;
    EXPECT_EQ(entryPixels(*entry, width, height), (std::vector<uint16_t>{0x0000, 0xFFFF}));
}
