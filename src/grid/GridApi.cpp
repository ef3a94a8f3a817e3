// Script functions of tile grids: creategrid, gridcell, drawgrid, gridworldx, gridworldy,
// destroygrid, fillgrid. Each entry reads its arguments into plain values, lets the grid
// module do the work, and pushes the result last.
#include "binding/LuaArgs.h"
#include "binding/LuaResults.h"
#include "binding/Report.h"
#include "binding/ScriptContext.h"
#include "binding/ScriptEntries.h"
#include "graphics/Images.h"
#include "graphics/ScriptScreen.h"
#include "grid/GridTable.h"

namespace {
GridTable& grids() {
    return *scriptContext().grids;
}

// One argument reads the world offset of an axis; two store it and give no result.
int worldOffset(lua_State* L, int32_t (GameGrid::*get)() const, void (GameGrid::*set)(int32_t)) {
    const bool storing = argCount(L) >= 2;
    const int32_t value = argInt(L, 2);
    GameGrid* grid = grids().existing(argInt(L, 1));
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
    const GridTable::Request request{automatic ? grids().automaticIndex() : argInt(L, 1),
                                     argInt(L, first),
                                     argInt(L, first + 1),
                                     argInt(L, first + 2),
                                     argInt(L, first + 3),
                                     argInt(L, first + 4)};
    pushIndexOrFalse(L, grids().create(request, scriptContext().images->isUsed(request.image)));
    return 1;
}

// Reading (exactly three arguments) gives the cell or -1 outside; any other count writes
// argument 4 and gives true, or false outside the grid.
int api::gridcell(lua_State* L) {
    const bool reading = argCount(L) == 3;
    const int index = argInt(L, 1), x = argInt(L, 2), y = argInt(L, 3);
    const int32_t value = argInt(L, 4);
    GameGrid* grid = grids().existing(index);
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
    const int index = argInt(L, 1), x = argInt(L, 2), y = argInt(L, 3), width = argInt(L, 4),
              height = argInt(L, 5);
    const ScriptContext& context = scriptContext();
    const bool drawn =
        grids().draw(context.screen->frame(), *context.images, index, x, y, width, height);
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
    lua_pushboolean(L, grids().destroy(index));
    return 1;
}

// Exactly two arguments fill every cell; any other count fills the region x1, y1, x2, y2.
int api::fillgrid(lua_State* L) {
    const bool whole = argCount(L) == 2;
    const int index = argInt(L, 1);
    const int32_t value = argInt(L, 2);
    const int x1 = argInt(L, 3), y1 = argInt(L, 4), x2 = argInt(L, 5), y2 = argInt(L, 6);
    GameGrid* grid = grids().existing(index);
    if (grid) {
        if (whole)
            grid->fill(value);
        else
            grid->fillRegion(value, x1, y1, x2, y2);
    }
    lua_pushboolean(L, grid != nullptr);
    return 1;
}
