// The TrueType and bitmap-font modules without Lua: slot limits, the library started by
// the first load, a failed face that still occupies its slot, replacing and freeing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "text/GfxFontTable.h"
#include "text/TextTestSupport.h"
#include "text/TtfFontTable.h"

namespace {
// Loads fonts straight into the two slot tables and checks return values, slot occupancy and exact
// log lines. The fixture offers one real face and one file that is no font, under names that load
// looks up in the archive. Members are destroyed in reverse order, so the font table goes before
// the log capture and the archive it was used with.
struct TtfFontTableTest : ::testing::Test {
    ScopedArchive archive{{
        {"DejaVuSans.ttf", dejaVuBytes(), false},
        {"garbage.ttf", bytesOf("this is not a font at all"), false},
    }};
    LogCapture log;
    TtfFontTable fonts;

    bool load(int index, const std::string& name) {
        return fonts.load(index, name.data(), name.size());
    }
};

TEST_F(TtfFontTableTest, LoadsFacesIntoSlotsAndFailedFacesStillOccupyThem) {
    struct Case {
        int index;
        std::string name;
        bool loaded, occupied;
        const char* line;
    };
    // The cases share one table and build on each other: slot 2 first takes a real face, then a
    // broken one, and must still count as occupied. The 16-byte name holds a zero byte after its
    // 14 letters, and the log shows it cut there. The name of 1025 bytes fails too, with no line
    // checked.
    const Case cases[] = {
        {-1, "DejaVuSans.ttf", false, false, "LOADFONT: OUTBOUND FONT INDEX -1 - MAX: 10"},
        {10, "DejaVuSans.ttf", false, false, "LOADFONT: OUTBOUND FONT INDEX 10 - MAX: 10"},
        {2, "DejaVuSans.ttf", true, true, "LOADED FONT 2 - DejaVuSans.ttf"},
        {2, "garbage.ttf", false, true, "CANNOT LOAD FONT 2 - garbage.ttf"},
        {4, "missing.ttf", false, true, "CANNOT LOAD FONT 4 - missing.ttf"},
        {5, std::string("DejaVuSans.ttf\0x", 16), true, true, "LOADED FONT 5 - DejaVuSans.ttf"},
        {6, std::string(1025, 'a'), false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(load(c.index, c.name), c.loaded);
        EXPECT_EQ(fonts.isUsed(c.index), c.occupied);
        if (c.line) {
            EXPECT_EQ(log.count(c.line), 1);
        }
    }
    // The library starts once, with the first font that reaches it.
    EXPECT_EQ(log.count("FREE TYPE LIBRARY INITIALIZED"), 1);
    EXPECT_NE(fonts.library(), nullptr);
    // Index 2 is the first one in range, so the first growth makes three slots.
    EXPECT_EQ(log.count("REALLOCATE FONTS FROM 0 TO 3"), 1);
    // Slots 2, 4, 5 and 6 are occupied by now, which leaves 0 as the lowest free one.
    EXPECT_EQ(fonts.automaticIndex(), 0);
}

TEST_F(TtfFontTableTest, OnlyOccupiedSlotsAreFoundOrFreed) {
    ASSERT_TRUE(load(1, "DejaVuSans.ttf"));
    EXPECT_NE(fonts.occupied(1), nullptr);
    // Only slot 1 holds a font: 0 is an empty slot, 9 is in range but was never loaded, and 10 and
    // -1 are out of range.
    for (int index : {0, 1, 9, 10, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(fonts.destroy(index), index == 1);
        EXPECT_FALSE(fonts.isUsed(index));
    }
    EXPECT_EQ(log.count("FONT INDEX 1 NOT EXISTS!"), 0);
    EXPECT_EQ(log.count("FONT INDEX 9 NOT EXISTS!"), 1);
    EXPECT_EQ(fonts.occupied(1), nullptr);
    // Unlike destroy, this also shuts the library down and drops the slots themselves.
    fonts.destroyAll();
    EXPECT_EQ(fonts.library(), nullptr);
    EXPECT_EQ(fonts.fonts().slotCount(), 0);
}

TEST(GfxFontTable, CutsFontsIntoSlotsReplacesAndFrees) {
    LogCapture log;
    GfxFontTable fonts;
    auto picture = Surface::create(4, 3);  // Marker row: glyphs at columns 1 and 2.
    // byteSize counts bytes and a pixel takes two, hence the half.
    std::fill_n(picture->memory.get(), picture->byteSize() / 2, uint16_t{0x1111});
    // Clearing columns 0 and 3 leaves one run, two pixels wide, closed on its right by column 3.
    picture->row(0)[0] = picture->row(0)[3] = 0;
    struct Case {
        int index;
        const Surface* picture;
        bool made;
        const char* line;
    };
    // The missing picture is reported by the surface number 7 passed to load. The last case checks
    // no line in the loop, because its message is the second of its kind and is counted
    // afterwards.
    const Case cases[] = {
        {3, nullptr, false, "ERR||LoadGfxFont surface 7 not exists!"},
        {15, picture.get(), false, "LOADGFXFONT: OUTBOUND FONT INDEX 15 - MAX: 15"},
        {-1, picture.get(), false, "LOADGFXFONT: OUTBOUND FONT INDEX -1 - MAX: 15"},
        {3, picture.get(), true, "CREATED GFXFONT 3"},
        {3, picture.get(), true, nullptr},  // Replaces the font of slot 3.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(fonts.load(c.index, c.picture, 7, "AB", 2, 1, 0), c.made);
        // Comparing with made works because slot 3 stays empty until the fourth case fills it.
        EXPECT_EQ(fonts.isUsed(c.index), c.made);
        if (c.line) {
            EXPECT_EQ(log.count(c.line), 1);
        }
    }
    EXPECT_EQ(log.count("CREATED GFXFONT 3"), 2);
    // Slot 3 needs four slots; the replacement reuses them, so the table grows once.
    EXPECT_EQ(log.count("REALLOCATE GFXFONT FROM 0 TO 4"), 1);
    EXPECT_EQ(fonts.automaticIndex(), 0);
    EXPECT_TRUE(fonts.destroy(3));
    EXPECT_TRUE(fonts.destroy(3));  // A free slot in range answers true too.
    EXPECT_FALSE(fonts.isUsed(3));
    EXPECT_FALSE(fonts.destroy(15));
    EXPECT_EQ(log.count("DESTROYGFXFONT: OUTBOUND FONT INDEX 15 - MAX: 15"), 1);
}
}  // namespace
