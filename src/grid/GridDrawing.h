// Drawing a tile map: the cells visible through a screen rectangle, each one keyed,
// clipped, blended blit of its tile from the strip. Knows nothing of Lua.
#pragma once

#include "grid/GameGrid.h"
#include "raster/Display.h"
#include "raster/Surface.h"

// Fills the rectangle (x, y, x + width, y + height) of the display's render target with
// the grid as scrolled by its world offset: tiles are cut at the rectangle's edges, cells
// that are empty or whose tile lies beyond the right edge of `tiles` are left out, and
// the clip rectangle is the caller's again afterwards. Without `tiles` nothing is drawn.
void drawGrid(Display& display, const GameGrid& grid, const Surface* tiles, int x, int y, int width,
              int height);
