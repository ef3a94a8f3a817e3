// The image module without Lua: slot limits and growth, replacing a slot, new images
// filled and keyed, loading from the archive, pixels, and freeing the render target in
// and out of a frame.
#include <gtest/gtest.h>

#include <optional>

#include "graphics/ImageBudget.h"
#include "graphics/Images.h"
#include "graphics/ScriptScreen.h"
#include "raster/Display.h"
#include "text/TextTestSupport.h"

namespace {
constexpr uint16_t kKey = 0xF81F;

struct ImagesFixture : ::testing::Test {
    std::unique_ptr<Display> display = Display::create(8, 6);
    ScriptScreen screen{display.get()};
    Images images{kKey, screen};
    LogCapture log;
};

TEST_F(ImagesFixture, SlotLimitsGrowthAndReplacement) {
    struct Case {
        int index, width, height;
        std::optional<int> answer;
        bool stored;
        const char* line;  // Expected once in the log; null for none.
    };
    const Case cases[] = {
        {-1, 2, 2, std::nullopt, false, "CREATEIMAGE: OUTBOUND IMAGE INDEX -1 - MAX: 2000"},
        {2000, 2, 2, std::nullopt, false, "CREATEIMAGE: OUTBOUND IMAGE INDEX 2000 - MAX: 2000"},
        {4, 2, 3, 4, true, "REALLOCATE SURFACES FROM 0 TO 5"},
        {1, 3, 1, 1, true, nullptr},  // Within the grown table: no growth line.
        {4, 5, 1, 4, true, nullptr},  // Replaces the image of slot 4.
        {6, 0, 4, 6, false, "UNABLE TO CREATE IMAGES 7 - 6"},  // The index, an empty slot.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const size_t before = log.lines().size();
        EXPECT_EQ(images.create(c.index, c.width, c.height), c.answer);
        EXPECT_EQ(images.isUsed(c.index), c.stored);
        if (c.stored) {
            EXPECT_EQ(images.width(c.index), c.width);
        }
        if (c.line) {
            EXPECT_EQ(log.count(c.line), 1);
        } else {
            EXPECT_EQ(log.lines().size(), before);
        }
    }
    EXPECT_EQ(images.automaticIndex(), 0);
    EXPECT_EQ(images.table().slotCount(), 7);
    EXPECT_EQ(images.height(4), 1);
    EXPECT_EQ(images.width(0), 0);
    EXPECT_EQ(log.count("IMAGEWIDTH: IMAGE INDEX NOT LOADED 0"), 1);
    EXPECT_TRUE(images.destroy(4));
    EXPECT_FALSE(images.isUsed(4));
    EXPECT_FALSE(images.destroy(2000));
    EXPECT_EQ(log.count("DESTROYIMAGE: OUTBOUND IMAGE INDEX 2000 - MAX: 2000"), 1);
}

TEST_F(ImagesFixture, NewImagesAreFilledAndKeyedAndPixelsStayInside) {
    ASSERT_EQ(images.create(0, 3, 2), 0);
    const Surface& image = *images.get(0);
    EXPECT_EQ(image.colourKey, kKey);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(image.row(y)[x], kKey);

    EXPECT_TRUE(images.pixel(0, 2, 1, true, 0x1234).done);
    const Images::Pixel read = images.pixel(0, 2, 1, false, 0);
    EXPECT_TRUE(read.done);
    EXPECT_EQ(read.value, 0x1234);
    for (auto [x, y] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}}) {
        SCOPED_TRACE(x * 10 + y);
        EXPECT_FALSE(images.pixel(0, x, y, true, 0).done);
    }
    EXPECT_FALSE(images.pixel(1, 0, 0, false, 0).done);
    EXPECT_EQ(log.count("IMAGECOLOR: IMAGE INDEX NOT LOADED 1"), 1);
    EXPECT_TRUE(images.colorMask(0, 0x0001));
    EXPECT_EQ(image.colourKey, 0x0001);
    EXPECT_FALSE(images.colorMask(1, 0));
}

TEST_F(ImagesFixture, EveryImageCountsAgainstTheBudgetUntilFreed) {
    const size_t before = imageBudget().usedBytes();
    ASSERT_EQ(images.create(0, 3, 2), 0);
    ASSERT_EQ(images.create(1, 5, 5), 1);
    const size_t held = imageBudget().usedBytes() - before;
    EXPECT_EQ(held, images.get(0)->memoryBytes() + images.get(1)->memoryBytes());
    ASSERT_EQ(images.create(1, 1, 1), 1);  // Replacing releases the old image's share.
    EXPECT_EQ(imageBudget().usedBytes() - before,
              images.get(0)->memoryBytes() + images.get(1)->memoryBytes());
    // Past the budget the slot stays empty, yet the index is the answer.
    EXPECT_EQ(images.create(2, 1 << 15, 1 << 15), 2);
    EXPECT_FALSE(images.isUsed(2));
    images.releaseAll();
    EXPECT_EQ(imageBudget().usedBytes(), before);
}

TEST_F(ImagesFixture, LoadsArchiveEntriesAndRefusesWhatIsNoImage) {
    ScopedArchive archive{{{"tile.img", imageEntry({"#.", ".#"})}, {"junk.img", {1, 2, 3}}}};
    EXPECT_EQ(images.load(3, "tile.png"), 3);
    ASSERT_TRUE(images.isUsed(3));
    EXPECT_EQ(images.get(3)->colourKey, kKey);
    EXPECT_EQ(images.width(3), 2);
    EXPECT_EQ(log.count("LOADED IMAGE 3 - tile.img"), 1);
    for (const char* name : {"junk", "missing"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(images.load(3, name), std::nullopt);
        EXPECT_FALSE(images.isUsed(3));  // The old image is freed first.
    }
    EXPECT_EQ(log.count("CANNOT LOAD IMAGE 3"), 2);
    EXPECT_EQ(images.load(5, nullptr), std::nullopt);
    EXPECT_EQ(images.table().slotCount(), 4);  // No name: the table does not grow.
}

TEST_F(ImagesFixture, FreeingTheRenderTargetFallsBackToTheScreen) {
    ASSERT_EQ(images.create(2, 4, 4), 2);
    EXPECT_FALSE(images.renderTarget(false, 2));  // No frame runs: nothing to switch.
    screen.setFrame(display.get());
    EXPECT_FALSE(images.renderTarget(false, 1));
    EXPECT_EQ(log.count("TRYING SET RENDER TARGET 1"), 1);
    ASSERT_TRUE(images.renderTarget(false, 2));
    EXPECT_EQ(images.renderTargetIndex(), 2);
    EXPECT_EQ(display->renderTarget(), images.get(2));
    images.release(2);
    EXPECT_EQ(display->renderTarget(), &display->backBuffer());
    EXPECT_EQ(images.renderTargetIndex(), -1);
    EXPECT_EQ(log.count("INF||RENDERTARGET RESET BECAUSE FREEIMAGE 2"), 1);

    // Outside a frame the display still drops the freed surface, and the log says the
    // screen was not set.
    ASSERT_EQ(images.create(2, 4, 4), 2);
    ASSERT_TRUE(images.renderTarget(false, 2));
    screen.setFrame(nullptr);
    EXPECT_TRUE(images.destroy(2));
    EXPECT_EQ(display->renderTarget(), &display->backBuffer());
    EXPECT_EQ(log.count("ERR||CANNOT RESET RENDERTARGET BECAUSE SCREEN IS NOT SET!"), 1);
}
}  // namespace
