// The drawing state every raster operation honours: the target surface, the clip
// rectangle (right and bottom exclusive), the blending alpha and the per-pixel hook.
#pragma once

#include <cstdint>

struct Surface;

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;   // Exclusive.
    int bottom = 0;  // Exclusive.

    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// A per-pixel blend function: given the colour being written and the pixel already
// in the target, returns the pixel to store. While installed it replaces blending.
class PixelShader {
  public:
    virtual ~PixelShader() = default;
    virtual uint16_t shade(uint16_t source, uint16_t destination) = 0;
};

struct DrawState {
    Surface* target = nullptr;
    Rect clip;                      // Always inside the target.
    uint8_t alpha = 255;            // 252 and above draw opaque.
    PixelShader* shader = nullptr;  // When set, replaces the blending.
};
