// Script functions of tile grids: creategrid, gridcell, drawgrid, gridworldx, gridworldy,
// destroygrid, fillgrid. Each entry reads its arguments into plain values, lets a callee
// that never touches Lua do the work on the grid table, and pushes the result last.
#include <optional>

#include "binding/LuaArgs.h"
#include "binding/LuaResults.h"
#include "binding/Report.h"
#include "binding/ScriptContext.h"
#include "binding/ScriptEntries.h"
#include "graphics/Images.h"
#include "graphics/ScriptScreen.h"
#include "grid/GridDrawing.h"
#include "grid/GridTable.h"

namespace {
GridTable& grids() {
    return *scriptContext().grids;
}

// The grid of a used slot; otherwise the not-exists pair and null.
GameGrid* existingGrid(int index) {
    GameGrid* grid = grids().get(index);
    if (!grid)
        reportPair(kReportError, "GAMEGRID INDEX %d NOT EXISTS!",
                   "ERR||GAMEGRID INDEX %d NOT EXISTS!", index);
    return grid;
}

struct GridRequest {
    int index;
    int image;
    int columns;
    int rows;
    int tileWidth;
    int tileHeight;
};

// The new grid's index, or nothing when it could not be made.
std::optional<int> createGrid(const GridRequest& r) {
    if (!scriptContext().images->isUsed(r.image)) {
        reportTagged(kReportError, "ERR||GameGrid surface %d not exists!", r.image);
        return std::nullopt;
    }
    if (!GridTable::inRange(r.index)) {
        reportPair(kReportError, "CREATEINDEX: OUTBOUND GRID INDEX %d - MAX: %d",
                   "ERR|CREATEINDEX: OUTBOUND GRID INDEX %d - MAX: %d", r.index, GridTable::kLimit);
        return std::nullopt;
    }
    std::unique_ptr<GameGrid> grid;
    if (grids().growFor(r.index, kGridGrowth)) {
        grids().destroy(r.index);
        grid = GameGrid::create(r.image, r.columns, r.rows, r.tileWidth, r.tileHeight);
    }
    if (!grid) {
        reportPair(kReportError, "CANNOT CREATE GAMEGRID %d", "ERR||CANNOT CREATE GAMEGRID %d",
                   r.index);
        return std::nullopt;
    }
    grids().put(r.index, std::move(grid));
    reportPair(kReportResource, "CREATED GAMEGRID %d - %d, %d", "INF||CREATED GAMEGRID %d - %d, %d",
               r.index, r.columns, r.rows);
    return r.index;
}

// Drawing needs the display of a running frame and finds the tile strip in the image
// table each time, so a freed image is never read; an empty image slot draws nothing.
bool drawGridByIndex(int index, int x, int y, int width, int height) {
    const GameGrid* grid = existingGrid(index);
    if (!grid) return false;
    const ScriptContext& context = scriptContext();
    Display* screen = context.screen->frame();
    if (!screen) return false;
    drawGrid(*screen, *grid, context.images->get(grid->imageIndex()), x, y, width, height);
    return true;
}

// One argument reads the world offset of an axis; two store it and give no result.
int worldOffset(lua_State* L, int32_t (GameGrid::*get)() const, void (GameGrid::*set)(int32_t)) {
    const bool storing = argCount(L) >= 2;
    const int32_t value = argInt(L, 2);
    GameGrid* grid = existingGrid(argInt(L, 1));
    if (!grid) {
        lua_pushboolean(L, 0);
        return 1;
    }
    if (storing) {
        (grid->*set)(value);
        return 0;
    }
    lua_pushnumber(L, (grid->*get)());
    return 1;
}
}  // namespace

int api::creategrid(lua_State* L) {
    const bool automatic = argCount(L) == 5;
    const int first = automatic ? 1 : 2;
    const GridRequest request{automatic ? grids().automaticIndex() : argInt(L, 1),
                              argInt(L, first),
                              argInt(L, first + 1),
                              argInt(L, first + 2),
                              argInt(L, first + 3),
                              argInt(L, first + 4)};
    pushIndexOrFalse(L, createGrid(request));
    return 1;
}

// Reading (exactly three arguments) gives the cell or -1 outside; any other count writes
// argument 4 and gives true, or false outside the grid.
int api::gridcell(lua_State* L) {
    const bool reading = argCount(L) == 3;
    const int index = argInt(L, 1), x = argInt(L, 2), y = argInt(L, 3);
    const int32_t value = argInt(L, 4);
    GameGrid* grid = existingGrid(index);
    if (!grid) {
        lua_pushboolean(L, 0);
    } else if (reading) {
        lua_pushnumber(L, grid->cell(x, y));
    } else {
        const bool stored = grid->setCell(x, y, value);
        if (!stored)
            reportPair(kReportError, "CANNOT SET CELL INDEX %d, %d - %d",
                       "ERR||CANNOT SET CELL INDEX %d, %d - %d", y, x, value);
        lua_pushboolean(L, stored);
    }
    return 1;
}

int api::drawgrid(lua_State* L) {
    const bool drawn =
        drawGridByIndex(argInt(L, 1), argInt(L, 2), argInt(L, 3), argInt(L, 4), argInt(L, 5));
    lua_pushboolean(L, drawn);
    return 1;
}

int api::gridworldx(lua_State* L) {
    return worldOffset(L, &GameGrid::worldX, &GameGrid::setWorldX);
}

int api::gridworldy(lua_State* L) {
    return worldOffset(L, &GameGrid::worldY, &GameGrid::setWorldY);
}

int api::destroygrid(lua_State* L) {
    const int index = argInt(L, 1);
    const bool inRange = GridTable::inRange(index);
    if (inRange)
        grids().destroy(index);
    else
        reportPair(kReportError, "DESTROYGRID: OUTBOUND GRIDS INDEX %d - MAX: %d",
                   "ERR||DESTROYGRID: OUTBOUND GRIDS INDEX %d - MAX: %d", index, GridTable::kLimit);
    lua_pushboolean(L, inRange);
    return 1;
}

// Exactly two arguments fill every cell; any other count fills the region x1, y1, x2, y2.
int api::fillgrid(lua_State* L) {
    const bool whole = argCount(L) == 2;
    const int index = argInt(L, 1);
    const int32_t value = argInt(L, 2);
    const int x1 = argInt(L, 3), y1 = argInt(L, 4), x2 = argInt(L, 5), y2 = argInt(L, 6);
    GameGrid* grid = existingGrid(index);
    if (grid) {
        if (whole)
            grid->fill(value);
        else
            grid->fillRegion(value, x1, y1, x2, y2);
    }
    lua_pushboolean(L, grid != nullptr);
    return 1;
}
