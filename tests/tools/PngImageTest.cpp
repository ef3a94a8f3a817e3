// The tool's PNG reader on damaged input: every truncation of a small picture gives an
// error or the rows it holds with a warning, and random byte changes with a fixed seed
// never a crash.
#include "zempack/PngImage.h"

#include <gtest/gtest.h>
#include <png.h>

#include <random>

#include "tools/PngFixture.h"

namespace {

std::vector<uint8_t> smallPicture() {
    PngFixture f;
    f.width = 5;
    f.height = 3;
    f.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (int i = 0; i < 5 * 3 * 4; ++i) f.rows.push_back(static_cast<uint8_t>(i * 37));
    f.interlaced = true;
    return encodePngFixture(f);
}

}  // namespace

TEST(PngImage, DecodesAndRejectsDamage) {
    const std::vector<uint8_t> bytes = smallPicture();
    ASSERT_FALSE(bytes.empty());
    RgbaImage image;
    std::string error;
    ASSERT_TRUE(decodePng(bytes.data(), bytes.size(), image, error)) << error;
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.height, 3);
    ASSERT_EQ(image.pixels.size(), 60u);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(image.pixels[i], static_cast<uint8_t>(i * 37));

    // The image data ends well before IEND; cuts inside it fail or say they are cut.
    for (size_t length = 0; length + 12 < bytes.size(); ++length) {
        RgbaImage cut;
        if (decodePng(bytes.data(), length, cut, error)) {
            EXPECT_NE(cut.warning.find("cut short"), std::string::npos) << length;
            EXPECT_EQ(cut.pixels.size(), 60u);
        } else {
            EXPECT_FALSE(error.empty()) << length;
        }
    }
    std::mt19937 random(99);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> damaged = bytes;
        damaged[8 + random() % (damaged.size() - 8)] ^= static_cast<uint8_t>(1 + random() % 255);
        RgbaImage out;
        decodePng(damaged.data(), damaged.size(), out, error);  // Either outcome; no crash.
    }
    EXPECT_FALSE(decodePng(nullptr, 0, image, error));
    EXPECT_EQ(error, "not a PNG file");
}
