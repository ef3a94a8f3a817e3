// Raster core: blending, clearing and the clipped primitives.
#include "framework/Raster.h"

namespace raster {

// The weights reach only 31/32 and 63/64, so from 252 up the source is returned whole. White over
// black at alpha 128 gives 0x780F | 0x03E0 = 0x7BEF.
uint16_t blend(uint16_t source, uint16_t destination, int alpha) {
    if (alpha >= 252) return source;
    const int32_t s = source, d = destination;
    const int32_t rb = (d & 0xF81F) + ((((s & 0xF81F) - (d & 0xF81F)) * (alpha >> 3)) >> 5);
    const int32_t g = (d & 0x07E0) + ((((s & 0x07E0) - (d & 0x07E0)) * (alpha >> 2)) >> 6);
    return static_cast<uint16_t>((rb & 0xF81F) | (g & 0x07E0));
}

// A shader takes precedence over alpha; both read the old pixel, so this is not always a plain
// fill.
void clear(const DrawState& state, uint16_t colour) {
    Surface& target = *state.target;
    for (int y = 0; y < target.height; ++y) {
        uint16_t* row = target.row(y);
        for (int x = 0; x < target.width; ++x) {
            row[x] = state.shader ? state.shader->shade(colour, row[x]) : blend(colour, row[x], state.alpha);
        }
    }
}

}  // namespace raster
