// The plain per-pixel twin of the raster core: the same operations, written as directly
// as possible (every pixel tested against the target and the clip rectangle), so that
// tests can hold the fast paths to it pixel for pixel. Not for drawing in the runtime:
// its cost grows with the shape's size, not with the part that is visible.
#pragma once

#include <cstdint>

#include "raster/DrawState.h"
#include "raster/Raster.h"
#include "raster/Surface.h"

namespace raster::reference {

void clear(const DrawState& state, uint16_t colour);
void pixel(const DrawState& state, int64_t x, int64_t y, uint16_t colour);
void run(const DrawState& state, int64_t x, int64_t y, int64_t width, uint16_t colour);
void line(const DrawState& state, int x1, int y1, int x2, int y2, uint16_t colour);
void rect(const DrawState& state, int left, int top, int right, int bottom, uint16_t colour);
void fillRect(const DrawState& state, int left, int top, int right, int bottom, uint16_t colour);
void circle(const DrawState& state, int cx, int cy, int radius, uint16_t colour);
void fillCircle(const DrawState& state, int cx, int cy, int radius, uint16_t colour);
void polygon(const DrawState& state, const Point* points, int count, uint16_t colour);
void fillPolygon(const DrawState& state, const Point* points, int count, uint16_t colour);
void blit(const DrawState& state, int x, int y, const Surface& image, Rect from);
void blitStretched(const DrawState& state, Rect to, const Surface& image, Rect from);
void blitRotated(const DrawState& state, int cx, int cy, float angle, const Surface& image);

}  // namespace raster::reference
