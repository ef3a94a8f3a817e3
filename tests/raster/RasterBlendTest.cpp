// The blend formula at its edge alphas, through blend() itself and through the wide
// span kernels (fills and image rows long enough for the eight-pixel body and a tail).
#include <gtest/gtest.h>

#include "raster/Raster.h"
#include "raster/RasterGrid.h"

namespace {

struct BlendCase {
    uint16_t source;
    uint16_t destination;
    int alpha;
    uint16_t expected;
};

// Worked by hand per channel: c' = dc + floor((sc - dc) * k / 2^bits), k = alpha >> 3 for
// red and blue (5 bits), alpha >> 2 for green (6 bits); floors of negative numbers go down.
const BlendCase kBlendCases[] = {
    {0xFFFF, 0x0000, 0, 0x0000},    // Alpha 0 leaves the target.
    {0xFFFF, 0x0000, 8, 0x0020},    // k5 = 1 rounds red and blue to 0; green 63 * 2 / 64 -> 1.
    {0xFFFF, 0x0000, 128, 0x7BEF},  // 15, 31, 15.
    {0xFFFF, 0x0000, 251, 0xF7BE},  // 30, 61, 30: still not opaque.
    {0xFFFF, 0x0000, 252, 0xFFFF},  // Opaque from 252 on.
    {0xFFFF, 0x0000, 255, 0xFFFF},
    {0x0000, 0xFFFF, 0, 0xFFFF},
    {0x0000, 0xFFFF, 8, 0xF7BE},    // 31 + floor(-31 / 32) = 30; 63 + floor(-126 / 64) = 61.
    {0x0000, 0xFFFF, 128, 0x7BEF},  // 31 - 16 = 15; 63 - 32 = 31.
    {0x0000, 0xFFFF, 251, 0x0020},  // 31 + floor(-961 / 32) = 0; 63 - 62 = 1.
    {0x0000, 0xFFFF, 252, 0x0000},
    {0xF800, 0x001F, 128, 0x780F},  // Red rises to 15 while blue falls to 15.
    {0x07E0, 0xF81F, 128, 0x7BEF},  // Green rises to 31, red and blue fall to 15.
};

TEST(RasterBlend, FormulaAtEdgeAlphas) {
    for (const BlendCase& c : kBlendCases) {
        SCOPED_TRACE(::testing::Message()
                     << std::hex << "source 0x" << c.source << " destination 0x" << c.destination
                     << std::dec << " alpha " << c.alpha);
        EXPECT_EQ(raster::blend(c.source, c.destination, c.alpha), c.expected);

        // 19 pixels: two eight-pixel blocks and a tail of three.
        const Palette palette = {{'d', c.destination}, {'e', c.expected}, {'s', c.source}};
        auto target = surfaceFrom({std::string(19, 'd')}, palette);
        DrawState state = stateOn(*target);
        state.alpha = static_cast<uint8_t>(c.alpha);
        raster::fillRect(state, 0, 0, 19, 1, c.source);
        EXPECT_TRUE(looksLike(*target, {std::string(19, 'e')}, palette)) << "fillRect";

        target = surfaceFrom({std::string(19, 'd')}, palette);
        state.target = target.get();
        auto image = surfaceFrom({std::string(19, 's')}, palette);
        raster::blit(state, 0, 0, *image, Rect{0, 0, 19, 1});
        EXPECT_TRUE(looksLike(*target, {std::string(19, 'e')}, palette)) << "unkeyed blit";

        // Keyed: every other pixel of the first sixteen is the key and leaves the target alone.
        target = surfaceFrom({std::string(19, 'd')}, palette);
        state.target = target.get();
        const uint16_t key = static_cast<uint16_t>(c.source ^ 0x0841);
        image = surfaceFrom({"kskskskskskskskskss"}, {{'k', key}, {'s', c.source}});
        image->colourKey = key;
        raster::blit(state, 0, 0, *image, Rect{0, 0, 19, 1});
        EXPECT_TRUE(looksLike(*target, {"dededededededededee"}, palette)) << "keyed blit";
    }
}

}  // namespace
