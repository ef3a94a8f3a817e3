// The per-pixel blend of grey-level glyph coverage into RGB565: installed on the
// display while a TrueType glyph is drawn, with the coverage set before each pixel.
#pragma once

#include <cstdint>

#include "raster/DrawState.h"
#include "raster/GlyphBlend.h"

class GlyphShader final : public PixelShader {
  public:
    uint8_t coverage = 0;
    uint16_t shade(uint16_t source, uint16_t destination) override {
        return glyphBlend(source, destination, coverage);
    }
};
