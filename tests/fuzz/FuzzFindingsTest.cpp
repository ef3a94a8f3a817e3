// The faults the fuzzers found, each held by a direct test beside its replayed fixture:
// an expansion buffer sized by the record's claim instead of the stream, Lua running out
// of memory in the script host's own unprotected calls, which ended the process, and
// glyphs of gigabytes from a damaged face.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "fuzz/TinyFont.h"
#include "raster/Display.h"
#include "storage/ArchiveBytes.h"
#include "storage/ResourceArchive.h"
#include "text/TtfFont.h"

namespace {
using namespace archive_bytes;

// An LZO1X stream of one literal 'a' and one match of 255 * zeros + 289 more bytes
// that copies it: about 255 bytes out per byte in, the most the format allows.
std::vector<uint8_t> longMatchStream(size_t zeros) {
    std::vector<uint8_t> stream{0x12, 'a', 0x20};
    stream.insert(stream.end(), zeros, 0);
    stream.insert(stream.end(), {255, 0, 0, 0x11, 0, 0});
    return stream;
}

std::vector<uint8_t> compressedArchive(const std::vector<uint8_t>& stream, uint32_t claimedSize) {
    const auto stored = static_cast<uint32_t>(stream.size());
    return concat({header(1, 12 + 48 + stored),
                   record("main.zem", stored, claimedSize, 48 + stored, 1), stream});
}

TEST(FuzzFindings, ExpansionDependsOnTheStreamNotOnTheClaimedSize) {
    const std::vector<uint8_t> abc{0x14, 'a', 'b', 'c', 0x11, 0, 0};
    const size_t zeros = 2000;
    const std::vector<uint8_t> longMatch = longMatchStream(zeros);
    const std::string run(1 + 255 * zeros + 31 + 255 + 2, 'a');
    const auto runSize = static_cast<uint32_t>(run.size());
    struct Case {
        const char* what;
        std::vector<uint8_t> archive;
        bool expands;
        std::string content;
    };
    const Case cases[] = {
        {"three bytes claimed as 4 GiB", compressedArchive(abc, 0xFFFFFFFF), true, "abc"},
        {"the longest match, its exact size", compressedArchive(longMatch, runSize), true, run},
        {"the longest match claimed as 4 GiB", compressedArchive(longMatch, 0xFFFFFFFF), true, run},
        {"the longest match, one byte too long", compressedArchive(longMatch, runSize - 1), false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder folder;
        folder.writeArchive(c.archive);
        ResourceArchive archive;
        ASSERT_TRUE(archive.open("zem.dat"));
        ArchiveBlob blob;
        ASSERT_TRUE(archive.find("main.zem", blob));
        EXPECT_EQ(blob.expand(), c.expands);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.data()), blob.size()), c.content);
    }
}

// Frames, input callbacks (one raises a number) and the main chunk, each with the Lua
// allocator failing after every possible count of allocations: the host reports and
// goes on, and nothing leaks.
TEST(FuzzFindings, ScriptHostSurvivesLuaRunningOutOfMemoryInFramesAndCallbacks) {
    for (int allowance = 1; allowance <= 80; ++allowance) {
        SCOPED_TRACE(allowance);
        const auto a = static_cast<uint8_t>(allowance);
        // Operations of the script target: [op][allowance][x][y].
        const std::vector<uint8_t> afterMain{0, 0, 0,  0, 0, a, 0,  0, 1, a, 5, 5,
                                             4, a, 37, 1, 4, a, 37, 0, 0, 0, 0, 0};
        const std::vector<uint8_t> mainChunk{0, a, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(fuzzScriptCalls(afterMain.data(), afterMain.size()), "");
        EXPECT_EQ(fuzzScriptCalls(mainChunk.data(), mainChunk.size()), "");
    }
}
// The tiny face with another units-per-em in its head table (big-endian, at byte 18).
std::vector<uint8_t> faceWithUnitsPerEm(uint16_t unitsPerEm) {
    std::vector<uint8_t> face = tinyTrueTypeFace();
    const auto u16 = [&](size_t at) { return static_cast<unsigned>(face[at] << 8 | face[at + 1]); };
    const auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    for (size_t record = 12; record < 12 + 16 * u16(4); record += 16) {
        if (std::string(face.begin() + record, face.begin() + record + 4) != "head") continue;
        const size_t head = u32(record + 8);
        face[head + 18] = static_cast<uint8_t>(unitsPerEm >> 8);
        face[head + 19] = static_cast<uint8_t>(unitsPerEm);
    }
    return face;
}

// With 16 units per em under outlines drawn for 1000, the tiny face's glyphs are over 40
// em squares tall (the fuzzer's faces of this kind asked for glyphs of a gigabyte): they
// are refused before rendering, while the same face at 1000 draws as before.
TEST(FuzzFindings, GlyphsFarLargerThanTheirEmAreRefused) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    const auto display = Display::create(32, 32);
    for (const uint16_t unitsPerEm : {uint16_t{1000}, uint16_t{16}}) {
        SCOPED_TRACE(unitsPerEm);
        GameFolder folder;
        const std::vector<uint8_t> face = faceWithUnitsPerEm(unitsPerEm);
        folder.writeArchive(concat({header(1, 12 + 48 + static_cast<uint32_t>(face.size())),
                                    plainEntry("font.ttf", text(face))}));
        {
            TtfFont font(library);
            ASSERT_TRUE(font.loadFace("font.ttf"));
            const bool normal = unitsPerEm == 1000;
            display->beginFrame();
            EXPECT_EQ(font.drawChar(display.get(), 0, 20, 'A'), normal);
            EXPECT_EQ(font.currentCache()->glyphs['A'].cached, normal);
            EXPECT_EQ(font.drawText(nullptr, 0, 0, "AB", 2) > 0, normal);
        }
    }
    FT_Done_FreeType(library);
}
}  // namespace
