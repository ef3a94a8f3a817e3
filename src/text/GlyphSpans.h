// Drawing one glyph's 8-bit coverage onto a surface: the fast path that clips once per
// glyph and blends whole rows of lanes, and the plain per-pixel twin it must match.
// Depends on the drawing state and the glyph blend only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/DrawState.h"

// A glyph's coverage: `rows` rows of `width` bytes, `stride` bytes apart. Every row is
// followed by at least kGlyphRowPadding zero bytes, so a row may be read in whole lanes
// past its end.
struct GlyphCoverage {
    const uint8_t* bytes = nullptr;
    int width = 0;
    int rows = 0;
    int stride = 0;
};

// The blend runs eight pixels at a time; rows are padded so that the last group of a
// row never reads outside it.
constexpr int kGlyphLanes = 8;
constexpr int kGlyphRowPadding = 16;

// The row stride that leaves the padding above after `width` bytes.
constexpr int glyphStride(int width) {
    return (width + kGlyphRowPadding + 15) & ~15;
}

// The pixels a glyph may change: the clip rectangle cut to the target; empty without a
// target.
struct GlyphArea {
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    // Whether a box of width x rows at (left, top) touches the area.
    bool touches(int64_t x, int64_t y, int width, int rows) const {
        return x < right && x + width > left && y < bottom && y + rows > top;
    }
};
GlyphArea glyphArea(const DrawState& state);

// Draws the coverage with its top-left pixel at (left, top) in `colour` through the
// glyph blend, inside the state's clip rectangle and target. Coverage 0 changes nothing.
void drawGlyph(const DrawState& state, const GlyphCoverage& glyph, int64_t left, int64_t top,
               uint16_t colour);

// The same picture written pixel by pixel through a GlyphShader on the raster core's
// pixel: the reference the fast path is held to.
void drawGlyphPlain(const DrawState& state, const GlyphCoverage& glyph, int64_t left, int64_t top,
                    uint16_t colour);
