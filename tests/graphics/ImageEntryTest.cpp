// The image entry reader on hand-made entries: padded rows, short and long payloads,
// bad headers; and the rule that maps script image names to entry names.
#include "graphics/ImageEntry.h"

#include <gtest/gtest.h>

#include "graphics/ImageEntryBuilder.h"

namespace {
std::unique_ptr<Surface> decode(const std::vector<uint8_t>& entry) {
    return decodeImageEntry(entry.data(), entry.size());
}

TEST(ImageEntry, OddWidthRowsArePaddedAndCopiedAsOneBlock) {
    // 3 pixels a row take 6 bytes plus 2 padding bytes; row 1 starts at byte 8.
    auto entry =
        imageEntry(3, 2, [](int x, int y) { return static_cast<uint16_t>(0x100 * y + x); });
    ASSERT_EQ(entry.size(), 16u + 8u * 2u);
    entry[16 + 6] = entry[16 + 7] = 0xAB;  // Padding after row 0.
    const auto surface = decode(entry);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->width, 3);
    EXPECT_EQ(surface->height, 2);
    EXPECT_EQ(surface->colourKey, -1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(surface->row(y)[x], 0x100 * y + x) << x << "," << y;
    EXPECT_EQ(surface->row(0)[3], 0xABAB);  // The padding comes along unchanged.
}

TEST(ImageEntry, PayloadLengthOtherThanStrideTimesHeight) {
    auto entry = solidImageEntry(2, 2, 0x1234);
    auto longer = entry;
    longer.insert(longer.end(), 100, 0xFF);
    auto surface = decode(longer);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->row(1)[1], 0x1234);

    // Cut inside the second row: what is missing reads as zero.
    entry.resize(16 + 4 + 2);
    surface = decode(entry);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->row(0)[0], 0x1234);
    EXPECT_EQ(surface->row(0)[1], 0x1234);
    EXPECT_EQ(surface->row(1)[0], 0x1234);
    EXPECT_EQ(surface->row(1)[1], 0);
}

TEST(ImageEntry, UnusableEntriesGiveNoSurface) {
    struct Case {
        const char* name;
        std::vector<uint8_t> entry;
    };
    auto header = [](int32_t w, int32_t h) {
        auto e = imageEntry(0, 0, [](int, int) { return uint16_t{0}; });
        for (int i = 0; i < 4; ++i) {
            e[i] = static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i));
            e[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(h) >> (8 * i));
        }
        return e;
    };
    auto shortHeader = solidImageEntry(1, 1, 5);
    shortHeader.resize(15);
    const Case cases[] = {
        {"empty", {}},
        {"15 bytes", shortHeader},
        {"zero width", header(0, 4)},
        {"negative height", header(4, -1)},
        {"width times height overflows", header(0x7FFFFFFF, 0x7FFFFFFF)},
        {"too large to allocate", header(1 << 20, 1 << 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decode(c.entry));
    }
    EXPECT_FALSE(decodeImageEntry(nullptr, 0));
}

TEST(ImageEntry, EntryNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"title", "title.img"},
        {"title.PNG", "title.img"},
        {"title.jpg", "title.img"},
        {"title.Img", "title.Img"},
        {"title.bmp", "title.bmp.img"},
        {".png", ".img"},
        {"png", "png.img"},
        {"", ".img"},
        {"a.pngx", "a.pngx.img"},
    };
    for (const auto& [name, entry] : cases) EXPECT_EQ(imageEntryName(name), entry) << name;
}
}  // namespace
