// The glyph fast path: one clip per glyph, then its visible rows blended in groups of
// eight pixels by the glyph kernel of the raster kernel table, and the plain per-pixel
// twin through GlyphShader and the raster core.
#include "text/GlyphSpans.h"

#include <cstring>

#include "raster/Raster.h"
#include "raster/RasterKernels.h"
#include "raster/Surface.h"
#include "text/GlyphShader.h"

namespace {
int64_t max64(int64_t a, int64_t b) {
    return a > b ? a : b;
}
int64_t min64(int64_t a, int64_t b) {
    return a < b ? a : b;
}
}  // namespace

GlyphArea glyphArea(const DrawState& state) {
    const Surface* target = state.target;
    if (!target || !target->memory) return {};
    return {max64(state.clip.left, 0), max64(state.clip.top, 0),
            min64(state.clip.right, target->width), min64(state.clip.bottom, target->height)};
}

void drawGlyph(const DrawState& state, const GlyphCoverage& glyph, int64_t left, int64_t top,
               uint16_t colour) {
    if (glyph.width <= 0 || glyph.rows <= 0) return;
    // The glyph's box cut to the area once; then every visible row is one kernel call.
    const GlyphArea area = glyphArea(state);
    const int64_t x0 = max64(left, area.left), x1 = min64(left + glyph.width, area.right);
    const int64_t y0 = max64(top, area.top), y1 = min64(top + glyph.rows, area.bottom);
    if (x0 >= x1 || y0 >= y1) return;

    const auto first = static_cast<size_t>(x0 - left);
    const auto count = static_cast<size_t>(x1 - x0);
    const size_t lanes = (count + kGlyphLanes - 1) & ~size_t{kGlyphLanes - 1};
    // When a whole last group still lies inside the area, the row was not cut on the
    // right, so the group's extra pixels face the zero padding after the row: they are
    // rewritten with their own values. Otherwise the ragged end is blended in a scratch
    // group.
    const bool wholeGroups = x0 + static_cast<int64_t>(lanes) <= area.right;
    const size_t straight = wholeGroups ? lanes : count & ~size_t{kGlyphLanes - 1};
    const size_t ragged = wholeGroups ? 0 : count - straight;
    const auto blend = raster::detail::kernels().glyph;
    const ptrdiff_t pitch = state.target->stride / 2;
    uint16_t* destination = state.target->row(static_cast<int>(y0)) + x0;
    const uint8_t* coverage =
        glyph.bytes + static_cast<size_t>(y0 - top) * static_cast<size_t>(glyph.stride) + first;
    const int rows = static_cast<int>(y1 - y0);
    if (straight) blend({destination, pitch, coverage, glyph.stride, rows, straight}, colour);
    for (int j = 0; ragged && j < rows; ++j) {
        uint16_t scratch[kGlyphLanes] = {};
        uint16_t* end = destination + j * pitch + straight;
        std::memcpy(scratch, end, ragged * sizeof(uint16_t));
        blend({scratch, 0, coverage + j * glyph.stride + straight, 0, 1, kGlyphLanes}, colour);
        std::memcpy(end, scratch, ragged * sizeof(uint16_t));
    }
}

void drawGlyphPlain(const DrawState& state, const GlyphCoverage& glyph, int64_t left, int64_t top,
                    uint16_t colour) {
    GlyphShader shader;
    DrawState shaded = state;
    shaded.shader = &shader;
    for (int j = 0; j < glyph.rows; ++j) {
        const int64_t y = top + j;
        if (y < INT32_MIN || y > INT32_MAX) continue;
        const uint8_t* row =
            glyph.bytes + static_cast<size_t>(j) * static_cast<size_t>(glyph.stride);
        for (int i = 0; i < glyph.width; ++i) {
            const int64_t x = left + i;
            if (row[i] == 0 || x < INT32_MIN || x > INT32_MAX) continue;
            shader.coverage = row[i];
            raster::pixel(shaded, static_cast<int>(x), static_cast<int>(y), colour);
        }
    }
}
