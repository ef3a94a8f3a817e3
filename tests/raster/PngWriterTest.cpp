// The PNG writer reads back to the screen's pixels, each channel widened by bit
// replication: every RGB565 colour, rows that repeat the one above (which the row filter
// turns to zeros), widths whose rows end in padding, and pictures of several chunks of
// rows (flat, noise, gradients, noise beside flat rows) whose chunks are packed apart and
// joined: every chunk's CRC and the one stream's Adler-32 sum hold, and the bytes are
// the same on any number of threads.
#include "raster/PngWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

#include "common/Colour.h"
#include "graphics/GoldenImage.h"
#include "raster/PngDeflate.h"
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

// A surface whose pixel at (x, y) is `pixel(x, y)`.
std::unique_ptr<Surface> drawn(int width, int height,
                               const std::function<uint16_t(int, int)>& pixel) {
    auto surface = Surface::create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) surface->row(y)[x] = pixel(x, y);
    return surface;
}

uint16_t noiseAt(int x, int y) {
    uint32_t n = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u;
    n ^= n >> 13;
    n *= 0x5bd1e995u;
    return static_cast<uint16_t>(n ^ (n >> 15));
}

// The number of pixels of the PNG at `path` that differ from the surface's colours.
size_t differingPixels(const std::string& path, const Surface& screen) {
    const auto image = readPng(path);
    if (!image || image->width != screen.width || image->height != screen.height)
        return static_cast<size_t>(screen.width) * screen.height;
    size_t differing = 0;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const Rgb8 c = unpackColour(screen.row(y)[x]);
            const uint8_t* p = &image->rgb[(static_cast<size_t>(y) * screen.width + x) * 3];
            if (p[0] != c.red || p[1] != c.green || p[2] != c.blue) ++differing;
        }
    }
    return differing;
}

uint32_t bigEndian(const std::string& bytes, size_t at) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Empty when every chunk's CRC holds and the image data inflates, its Adler-32 sum
// checked by zlib, to exactly `filteredBytes` bytes; otherwise what is wrong. `data`
// gets the image data, its chunks joined.
std::string checkContainer(const std::string& png, size_t filteredBytes, std::string& data) {
    size_t at = 8;
    bool ended = false;
    while (!ended && at + 12 <= png.size()) {
        const uint32_t length = bigEndian(png, at);
        if (at + 12 + length > png.size()) return "a chunk runs past the end";
        const std::string type = png.substr(at + 4, 4);
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
        if (crc != bigEndian(png, at + 8 + length)) return "the CRC of " + type + " is wrong";
        if (type == "IDAT") data.append(png, at + 8, length);
        ended = type == "IEND";
        at += 12 + length;
    }
    if (!ended || at != png.size()) return "the file does not end with IEND";
    std::string rows(filteredBytes + 1, '\0');
    z_stream stream{};
    inflateInit(&stream);
    stream.next_in = reinterpret_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(rows.data());
    stream.avail_out = static_cast<uInt>(rows.size());
    const int result = inflate(&stream, Z_FINISH);
    const size_t inflated = rows.size() - stream.avail_out;
    const uInt left = stream.avail_in;
    inflateEnd(&stream);
    if (result != Z_STREAM_END) return "the image data does not inflate: " + std::to_string(result);
    if (left != 0) return "bytes follow the image data's stream";
    if (inflated != filteredBytes)
        return "the image data holds " + std::to_string(inflated) + " bytes";
    return "";
}
}  // namespace

TEST(PngWriter, ReadsBackToTheSamePixels) {
    for (const int width : {256, 257, 1}) {
        SCOPED_TRACE(width);
        TempDir dir;
        const auto screen = everyColour(width);
        ASSERT_TRUE(writePng(dir.path() + "shot.png", *screen));
        EXPECT_EQ(differingPixels(dir.path() + "shot.png", *screen), 0u);
    }
}

TEST(PngWriter, PicturesOfManyChunksReadBackWholeAndTheSameOnAnyThreads) {
    const struct {
        const char* name;
        int width, height;
        std::function<uint16_t(int, int)> pixel;
    } cases[] = {
        {"one pixel", 1, 1, [](int, int) { return uint16_t{0x1234}; }},
        {"flat", 1000, 700, [](int, int) { return uint16_t{0x07E0}; }},
        {"noise", 1001, 613, noiseAt},
        {"gradient", 777, 1201,
         [](int x, int y) { return packColour(x & 255, y & 255, (x + y) & 255); }},
        // Rows of noise and of flat colour alternate chunk by chunk, each chunk packed
        // its own way, and a noise corner shares its rows with flat ones.
        {"noise beside flat", 1200, 900,
         [](int x, int y) {
             return (y / 150) % 2 == 0 || x > 900 ? noiseAt(x, y) : uint16_t{0xF81F};
         }},
        {"one column", 1, 300001, [](int, int y) { return static_cast<uint16_t>(y * 7); }},
        {"one long row", 200001, 2, noiseAt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto screen = drawn(c.width, c.height, c.pixel);
        ASSERT_TRUE(screen);
        TempDir dir;
        ASSERT_TRUE(writePng(dir.path() + "shot.png", *screen));
        EXPECT_EQ(differingPixels(dir.path() + "shot.png", *screen), 0u);

        std::string png;
        ASSERT_TRUE(encodePng(*screen, png));
        const size_t filtered = (static_cast<size_t>(c.width) * 3 + 1) * c.height;
        std::string data;
        EXPECT_EQ(checkContainer(png, filtered, data), "");
        std::string single, several;
        ASSERT_TRUE(deflateRows(*screen, single, 1));
        ASSERT_TRUE(deflateRows(*screen, several, 5));
        EXPECT_TRUE(single == data) << "the file holds another stream than one thread writes";
        EXPECT_TRUE(several == data) << "the stream depends on the number of threads";
    }
}
