// The PNG writer reads back to the screen's pixels, each channel widened by bit
// replication: every RGB565 colour, rows that repeat the one above (which the row filter
// turns to zeros) and widths whose rows end in padding.
#include "raster/PngWriter.h"

#include <gtest/gtest.h>

#include "common/Colour.h"
#include "graphics/GoldenImage.h"
#include "raster/Surface.h"
#include "support/TestGame.h"

namespace {
// Every colour once (65,536 pixels), then rows copied from the one above.
std::unique_ptr<Surface> everyColour(int width) {
    const int height = 65536 / width + 1 + 3;
    auto surface = Surface::create(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int index = y * width + x;
            surface->row(y)[x] =
                index < 65536 ? static_cast<uint16_t>(index) : surface->row(y - 1)[x];
        }
    }
    return surface;
}
}  // namespace

TEST(PngWriter, ReadsBackToTheSamePixels) {
    for (const int width : {256, 257, 1}) {
        SCOPED_TRACE(width);
        TempDir dir;
        const auto screen = everyColour(width);
        ASSERT_TRUE(writePng(dir.path() + "shot.png", *screen));
        const auto image = readPng(dir.path() + "shot.png");
        ASSERT_TRUE(image.has_value());
        ASSERT_EQ(image->width, screen->width);
        ASSERT_EQ(image->height, screen->height);
        size_t differing = 0;
        for (int y = 0; y < screen->height; ++y) {
            for (int x = 0; x < screen->width; ++x) {
                const Rgb8 c = unpackColour(screen->row(y)[x]);
                const uint8_t* p = &image->rgb[(static_cast<size_t>(y) * screen->width + x) * 3];
                if (p[0] != c.red || p[1] != c.green || p[2] != c.blue) ++differing;
            }
        }
        EXPECT_EQ(differing, 0u);
    }
}
