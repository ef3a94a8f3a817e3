// Notice banners: wrapped to the width asked for, capitals in the built-in font, and
// nothing at all for an empty text.
#include <gtest/gtest.h>

#include <string>

#include "framework/NoticeImage.h"

namespace {
int inkPixels(const Surface& s) {
    int n = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) n += s.row(y)[x] == 0xFFFF;
    return n;
}

TEST(NoticeImage, WrapsToTheWidthAndDrawsCapitals) {
    EXPECT_EQ(drawNotice("", 240), nullptr);
    const auto one = drawNotice("repack failed", 240);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->width, 240);
    const auto capitals = drawNotice("REPACK FAILED", 240);
    ASSERT_NE(capitals, nullptr);
    EXPECT_EQ(one->height, capitals->height);
    EXPECT_EQ(inkPixels(*one), inkPixels(*capitals));  // Lower case is shown in capitals.
    EXPECT_GT(inkPixels(*one), 0);

    const auto wrapped = drawNotice(std::string(200, 'W'), 64);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_GT(wrapped->height, 4 * one->height / 2);  // Many lines, none cut off.
    const auto twoLines = drawNotice("a\nb", 240);
    ASSERT_NE(twoLines, nullptr);
    EXPECT_GT(twoLines->height, one->height);
}
}  // namespace
