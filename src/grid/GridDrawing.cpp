// Drawing a tile map: the visible cell range per axis, then one blit per tile, all
// through one ImageBlitter (one kernel call a tile).
#include "grid/GridDrawing.h"

#include <algorithm>
#include <cstdint>

#include "raster/Raster.h"

namespace {
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
int64_t ceilDiv(int64_t a, int64_t b) {
    return -floorDiv(-a, b);
}

int clampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The cells of one axis whose tiles reach into the clip range [low, high): cells
// first .. end - 1, the first one starting at screen position `position`.
struct CellSpan {
    int64_t first = 0;
    int64_t end = 0;
    int64_t position = 0;
};

// Cell `firstCell` starts at `start` - `offset`, each later cell one tile further on.
// Only cells from `firstCell` on and inside the grid count. Positions are 64-bit so no
// world offset or rectangle, however large, can overflow, and the span never holds more
// cells than can be seen, so huge rectangles cost no more than the visible tiles.
CellSpan visibleCells(int start, int32_t firstCell, int32_t offset, int tile, int low, int high,
                      int count) {
    const int64_t origin = int64_t{start} - offset;
    CellSpan span;
    span.first = std::max<int64_t>({firstCell + floorDiv(low - origin, tile), firstCell, 0});
    span.end = std::min<int64_t>(firstCell + ceilDiv(high - origin, tile), count);
    span.position = origin + (span.first - firstCell) * tile;
    return span;
}
}  // namespace

void drawGrid(Display& display, const GameGrid& grid, const Surface* tiles, int x, int y, int width,
              int height) {
    if (!tiles) return;
    const Rect saved = display.clip();
    display.setClip(Rect{x, y, clampToInt(int64_t{x} + width), clampToInt(int64_t{y} + height)});
    const Rect clip = display.clip();
    if (!clip.empty()) {
        const int tw = grid.tileWidth(), th = grid.tileHeight();
        const CellSpan columns = visibleCells(x, grid.firstColumn(), grid.columnOffset(), tw,
                                              clip.left, clip.right, grid.columns());
        const CellSpan rows = visibleCells(y, grid.firstRow(), grid.rowOffset(), th, clip.top,
                                           clip.bottom, grid.rows());
        // A strip shorter than a tile gives the rows it has; a tile that starts inside the
        // strip but reaches past its right edge is cut there.
        const int tileBottom = std::min(th, tiles->height);
        const raster::ImageBlitter blitter(display.state(), *tiles);
        int64_t sy = rows.position;
        for (int64_t gy = rows.first; gy < rows.end; ++gy, sy += th) {
            int64_t sx = columns.position;
            for (int64_t gx = columns.first; gx < columns.end; ++gx, sx += tw) {
                const int32_t n = grid.cell(static_cast<int>(gx), static_cast<int>(gy));
                if (n < 0) continue;
                const int64_t left = int64_t{n} * tw;
                if (left >= tiles->width) continue;
                const Rect from{static_cast<int>(left), 0,
                                static_cast<int>(std::min<int64_t>(left + tw, tiles->width)),
                                tileBottom};
                // Visible tiles start within one tile of the clip rectangle, so their
                // positions fit an int.
                blitter.blit(static_cast<int>(sx), static_cast<int>(sy), from);
            }
        }
    }
    display.setClip(saved);
}
