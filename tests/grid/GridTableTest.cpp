// The grid module without Lua: the tile image checked first, slot limits and growth,
// replacing, finding and freeing, and drawing only inside a frame with the tile image
// as it is now.
#include <gtest/gtest.h>

#include <optional>

#include "graphics/Images.h"
#include "graphics/ScriptScreen.h"
#include "grid/GridTable.h"
#include "raster/Display.h"
#include "text/TextTestSupport.h"

namespace {
// The cases share one table and one log, so their order matters: each expected line must have
// appeared exactly once by the time its case has run.
TEST(GridTable, CreatesIntoSlotsWithinTheLimit) {
    LogCapture log;
    GridTable grids;
    struct Case {
        GridTable::Request request;
        bool imageLoaded;
        std::optional<int> answer;
        const char* line;
    };
    // Each failing row breaks one condition: the image is not loaded, the slot is 10 or -1, or the
    // size is 0 by 3.
    const Case cases[] = {
        {{2, 5, 3, 3, 4, 4}, false, std::nullopt, "ERR||GameGrid surface 5 not exists!"},
        {{10, 5, 3, 3, 4, 4}, true, std::nullopt, "CREATEINDEX: OUTBOUND GRID INDEX 10 - MAX: 10"},
        {{-1, 5, 3, 3, 4, 4}, true, std::nullopt, "CREATEINDEX: OUTBOUND GRID INDEX -1 - MAX: 10"},
        {{2, 5, 0, 3, 4, 4}, true, std::nullopt, "CANNOT CREATE GAMEGRID 2"},
        {{2, 5, 3, 2, 4, 4}, true, 2, "CREATED GAMEGRID 2 - 3, 2"},
        {{2, 6, 7, 1, 4, 4}, true, 2, "CREATED GAMEGRID 2 - 7, 1"},  // Replaces slot 2.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(grids.create(c.request, c.imageLoaded), c.answer);
        EXPECT_EQ(log.count(c.line), 1);
    }
    // Growth reaches just past the slot asked for, 2 + 1 = 3. The refused requests grew nothing,
    // and replacing slot 2 needed no second growth.
    EXPECT_EQ(log.count("REALLOCATE GAMEGRIDS FROM 0 TO 3"), 1);
    ASSERT_NE(grids.existing(2), nullptr);
    EXPECT_EQ(grids.existing(2)->imageIndex(), 6);
    // Slots 0 and 1 are still free beside the used slot 2, and the lowest is the answer.
    EXPECT_EQ(grids.automaticIndex(), 0);
    EXPECT_EQ(grids.existing(1), nullptr);
    EXPECT_EQ(log.count("GAMEGRID INDEX 1 NOT EXISTS!"), 1);
    EXPECT_TRUE(grids.destroy(2));
    EXPECT_FALSE(grids.isUsed(2));
    // Freeing an already empty slot within the limit still succeeds; only an index outside it is
    // refused.
    EXPECT_TRUE(grids.destroy(2));
    EXPECT_FALSE(grids.destroy(10));
    EXPECT_EQ(log.count("DESTROYGRID: OUTBOUND GRIDS INDEX 10 - MAX: 10"), 1);
}

TEST(GridTable, DrawsInAFrameWithTheTileImageAsItIsNow) {
    LogCapture log;
    auto display = Display::create(4, 2);
    ScriptScreen screen{display.get()};
    Images images{0xF81F, screen};
    GridTable grids;
    ASSERT_EQ(images.create(1, 2, 2), 1);
    // The fill counts 16-bit pixels, so the byte size is halved.
    std::fill_n(images.get(1)->memory.get(), images.get(1)->byteSize() / 2, uint16_t{0x07E0});
    // Two cells of 2 by 2 pixels span the 4-pixel row, so pixels 0 and 3 below come from different
    // cells.
    ASSERT_EQ(grids.create({0, 1, 2, 1, 2, 2}, images.isUsed(1)), 0);
    grids.existing(0)->fill(0);

    const uint16_t* pixels = display->backBuffer().row(0);
    EXPECT_FALSE(grids.draw(nullptr, images, 0, 0, 0, 4, 2));  // No frame: nothing drawn.
    EXPECT_NE(pixels[0], 0x07E0);
    // Slot 3 was never created.
    EXPECT_FALSE(grids.draw(display.get(), images, 3, 0, 0, 4, 2));
    EXPECT_TRUE(grids.draw(display.get(), images, 0, 0, 0, 4, 2));
    EXPECT_EQ(pixels[0], 0x07E0);
    EXPECT_EQ(pixels[3], 0x07E0);

    // Its image freed, the grid still answers true and draws nothing.
    std::fill_n(display->backBuffer().memory.get(), display->backBuffer().byteSize() / 2,
                uint16_t{0});
    // The buffer was zeroed first because green from the earlier draw would otherwise remain in
    // it.
    images.release(1);
    EXPECT_TRUE(grids.draw(display.get(), images, 0, 0, 0, 4, 2));
    EXPECT_EQ(pixels[0], 0);
}
}  // namespace
