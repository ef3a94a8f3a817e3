// The grid module's operations.
#include "grid/GridTable.h"

#include "binding/Report.h"
#include "graphics/Images.h"
#include "grid/GridDrawing.h"

// Guards the slot table: requests are checked first, refusals are reported as message pairs, and
// grids enter only through creation. A grid refers to its tile strip by image index, not by
// pointer, and drawing resolves that index afresh before handing both to drawGrid.
std::optional<int> GridTable::create(const Request& r, bool imageLoaded) {
    if (!imageLoaded) {
        reportTagged(kReportError, "ERR||GameGrid surface %d not exists!", r.image);
        return std::nullopt;
    }
    if (!inRange(r.index)) {
        reportPair(kReportError, "CREATEINDEX: OUTBOUND GRID INDEX %d - MAX: %d",
                   "ERR|CREATEINDEX: OUTBOUND GRID INDEX %d - MAX: %d", r.index, kLimit);
        return std::nullopt;
    }
    std::unique_ptr<GameGrid> grid;
    // When the table cannot grow, grid stays null and ends in the same report as a failed
    // GameGrid::create. The slot's old grid is destroyed before the new one is made, so the two
    // never exist side by side.
    if (grids_.growFor(r.index, kGridGrowth)) {
        grids_.destroy(r.index);
        grid = GameGrid::create(r.image, r.columns, r.rows, r.tileWidth, r.tileHeight);
    }
    if (!grid) {
        reportPair(kReportError, "CANNOT CREATE GAMEGRID %d", "ERR||CANNOT CREATE GAMEGRID %d",
                   r.index);
        return std::nullopt;
    }
    grids_.put(r.index, std::move(grid));
    reportPair(kReportResource, "CREATED GAMEGRID %d - %d, %d", "INF||CREATED GAMEGRID %d - %d, %d",
               r.index, r.columns, r.rows);
    return r.index;
}

GameGrid* GridTable::existing(int index) const {
    GameGrid* grid = grids_.get(index);
    if (!grid)
        reportPair(kReportError, "GAMEGRID INDEX %d NOT EXISTS!",
                   "ERR||GAMEGRID INDEX %d NOT EXISTS!", index);
    return grid;
}

bool GridTable::draw(Display* screen, const Images& images, int index, int x, int y, int width,
                     int height) const {
    const GameGrid* grid = existing(index);
    if (!grid) return false;
    // Tested after the lookup, so a missing grid is reported even when there is no display.
    if (!screen) return false;
    drawGrid(*screen, *grid, images.get(grid->imageIndex()), x, y, width, height);
    return true;
}

bool GridTable::destroy(int index) {
    return grids_.destroyInRange(index, "DESTROYGRID: OUTBOUND GRIDS INDEX %d - MAX: %d",
                                 "ERR||DESTROYGRID: OUTBOUND GRIDS INDEX %d - MAX: %d");
}
