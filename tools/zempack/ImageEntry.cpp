// Image entries for the archive: header and padded RGB565 rows, and the conversion of
// RGBA pixels with the transparent colour standing in for see-through pixels.
#include "zempack/ImageEntry.h"

#include "common/Colour.h"
#include "zempack/RgbaImage.h"

namespace {

// Builds the bytes of an image entry and the RGB565 pixels that go into it. RGBA pixels pass first
// through rgbaToRgb565, which takes its substitute for the key from nearestOtherColour, and the
// resulting array then goes to encodeImageEntry, which writes every number low byte first.
void putU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> encodeImageEntry(int width, int height, const uint16_t* pixels) {
    const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
    const size_t h = height > 0 ? static_cast<size_t>(height) : 0;
    // Rounds the row up to a multiple of 4 bytes: width 3 needs 6, and 6 + 3 = 9 is masked down to
    // 8.
    const size_t stride = (2 * w + 3) & ~size_t(3);
    // The zero fill also supplies the unused header words and the row padding, which nothing below
    // writes.
    std::vector<uint8_t> entry(16 + stride * h, 0);
    putU32(entry, 0, static_cast<uint32_t>(width));
    putU32(entry, 4, static_cast<uint32_t>(height));
    for (size_t y = 0; y < h; ++y) {
        uint8_t* row = entry.data() + 16 + y * stride;
        for (size_t x = 0; x < w; ++x) {
            const uint16_t pixel = pixels[y * w + x];
            row[2 * x] = static_cast<uint8_t>(pixel);
            row[2 * x + 1] = static_cast<uint8_t>(pixel >> 8);
        }
    }
    return entry;
}

uint16_t nearestOtherColour(uint16_t key) {
    constexpr uint16_t kGreenStep = 1 << 5;
    constexpr uint16_t kGreenMask = 0x3F << 5;
    // Full green has to step down, since adding would carry into red: 0x07E0 becomes 0x07C0, while
    // 0 becomes 0x0020.
    return (key & kGreenMask) == kGreenMask ? key - kGreenStep : key + kGreenStep;
}

std::vector<uint16_t> rgbaToRgb565(const RgbaImage& image, const KeyColour& key,
                                   size_t& keyedOpaque) {
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    const uint16_t moved = nearestOtherColour(key.transparent);
    std::vector<uint16_t> out(count);
    keyedOpaque = 0;
    // The second test stops at the last whole pixel when the buffer is shorter than the size
    // claims; the rest stays 0.
    for (size_t i = 0; i < count && 4 * i + 3 < image.pixels.size(); ++i) {
        const uint8_t* p = &image.pixels[4 * i];
        if (p[3] < 128) {
            out[i] = key.transparent;
            continue;
        }
        out[i] = packColour(p[0], p[1], p[2]);
        if (out[i] != key.transparent) continue;
        ++keyedOpaque;
        if (key.keepOpaque) out[i] = moved;
    }
    return out;
}
