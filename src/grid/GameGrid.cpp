// The grid object: allocation of the cells, cell access, fills and the world offset.
#include "grid/GameGrid.h"

#include <algorithm>
#include <new>

namespace {
// Larger maps are refused like an allocation failure: no handheld game needs one, and a
// script's typo must not make the runtime try to take gigabytes (64 MiB of cells here).
constexpr int64_t kMaxCells = int64_t{1} << 24;
}  // namespace

std::unique_ptr<GameGrid> GameGrid::create(int imageIndex, int columns, int rows, int tileWidth,
                                           int tileHeight) {
    if (columns < 1 || rows < 1 || tileWidth < 1 || tileHeight < 1) return nullptr;
    const int64_t count = int64_t{columns} * int64_t{rows};
    if (count > kMaxCells) return nullptr;
    std::unique_ptr<GameGrid> grid(new (std::nothrow) GameGrid());
    if (!grid) return nullptr;
    grid->cells_.reset(new (std::nothrow) int32_t[static_cast<size_t>(count)]);
    if (!grid->cells_) return nullptr;
    grid->imageIndex_ = imageIndex;
    grid->columns_ = columns;
    grid->rows_ = rows;
    grid->tileWidth_ = tileWidth;
    grid->tileHeight_ = tileHeight;
    grid->fill(kEmpty);
    return grid;
}

bool GameGrid::setCell(int x, int y, int32_t value) {
    if (!contains(x, y)) return false;
    column(x)[y] = value;
    return true;
}

void GameGrid::fill(int32_t value) {
    std::fill_n(cells_.get(), static_cast<size_t>(columns_) * static_cast<size_t>(rows_), value);
}

void GameGrid::fillRegion(int32_t value, int x1, int y1, int x2, int y2) {
    const auto inColumns = [this](int x) { return x >= 0 && x < columns_ ? x : 0; };
    const auto inRows = [this](int y) { return y >= 0 && y < rows_ ? y : 0; };
    x1 = inColumns(x1);
    x2 = inColumns(x2);
    y1 = inRows(y1);
    y2 = inRows(y2);
    if (x1 > x2 || y1 > y2) return;
    for (int x = x1; x <= x2; ++x) std::fill(column(x) + y1, column(x) + y2 + 1, value);
}

// Division and remainder in C++ truncate toward zero; the tile size is at least 1, so
// neither can overflow.
void GameGrid::setWorldX(int32_t worldX) {
    worldX_ = worldX;
    firstColumn_ = worldX / tileWidth_;
    columnOffset_ = worldX % tileWidth_;
}

void GameGrid::setWorldY(int32_t worldY) {
    worldY_ = worldY;
    firstRow_ = worldY / tileHeight_;
    rowOffset_ = worldY % tileHeight_;
}
