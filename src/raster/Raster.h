// The raster core: plain functions over RGB565 surfaces that honour the drawing state
// (clip rectangle, blending alpha, per-pixel hook, colour keys). It knows nothing of
// Lua, SDL or files. Every primitive reduces to clipped runs or clipped blits. An empty
// clip rectangle draws nothing (clear aside); no coordinate can make a write or read
// leave its surface. RasterReference.h holds the plain per-pixel twin of each operation.
#pragma once

#include <cstdint>

#include "raster/DrawState.h"
#include "raster/Surface.h"

struct Point {
    int x = 0;
    int y = 0;
};

namespace raster {

// The 5/6-bit blend of `source` over `destination`; alpha 252..255 gives `source`.
uint16_t blend(uint16_t source, uint16_t destination, int alpha);

// Fills the whole target, ignoring the clip rectangle; blending applies.
void clear(const DrawState& state, uint16_t colour);

// One pixel, skipped outside the target or the clip rectangle.
void pixel(const DrawState& state, int x, int y, uint16_t colour);
// Pixels x .. x + width - 1 of row y.
void run(const DrawState& state, int x, int y, int width, uint16_t colour);
// Bresenham with both end points; a line and its reverse cover the same pixels.
void line(const DrawState& state, int x1, int y1, int x2, int y2, uint16_t colour);
// Outline with both corners inclusive.
void rect(const DrawState& state, int left, int top, int right, int bottom, uint16_t colour);
// Columns left .. right - 1 of rows top .. bottom - 1.
void fillRect(const DrawState& state, int left, int top, int right, int bottom, uint16_t colour);
// Midpoint outline, each pixel once. Negative radii draw nothing.
void circle(const DrawState& state, int cx, int cy, int radius, uint16_t colour);
// Overlapping runs; rows covered twice are blended twice. Negative radii draw nothing.
void fillCircle(const DrawState& state, int cx, int cy, int radius, uint16_t colour);
void polygon(const DrawState& state, const Point* points, int count, uint16_t colour);
// No points: nothing; one: a pixel; two: a line; more: rows between the first and last
// edge crossing (the rule is given with polygonRowSpan in RasterGeometry.h).
void fillPolygon(const DrawState& state, const Point* points, int count, uint16_t colour);

// Blits `source` rectangle `from` of `image` with its top-left at (x, y); pixels equal to
// the image's colour key are skipped. `from` is cut to the image first.
void blit(const DrawState& state, int x, int y, const Surface& image, Rect from);
// Many blits of one image in one drawing state, each exactly as blit() draws it; the
// state's ink, draw area and key are worked out once (tile maps draw thousands of
// tiles a frame). Neither the state nor the image may change while it is in use.
class ImageBlitter {
  public:
    ImageBlitter(const DrawState& state, const Surface& image);
    void blit(int x, int y, Rect from) const;

  private:
    const DrawState& state_;
    const Surface& image_;
    Rect area_;
    bool drawable_ = false;
};

// Stretches rectangle `from` of `image` onto `to` (16.16 sampling at pixel centres; a
// reversed `from` mirrors).
void blitStretched(const DrawState& state, Rect to, const Surface& image, Rect from);
// Draws `image` turned counter-clockwise by `angle` radians around its centre placed at
// (cx, cy), in 1/1024 fixed point. An angle that is not a finite number draws nothing.
void blitRotated(const DrawState& state, int cx, int cy, float angle, const Surface& image);

}  // namespace raster
