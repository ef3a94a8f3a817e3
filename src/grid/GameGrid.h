// A tile map: columns x rows cells of tile numbers (negative means empty), the size of
// one tile, the image index of the tile strip, and the world offset the view scrolls by.
// Plain data; drawing lives in GridDrawing.h, the script functions in GridApi.cpp.
#pragma once

#include <cstdint>
#include <memory>

class GameGrid {
  public:
    static constexpr int32_t kEmpty = -1;

    // A grid with every cell empty and the world offset at 0. Null when a side or a tile
    // size is below 1, or when the cells cannot be had.
    static std::unique_ptr<GameGrid> create(int imageIndex, int columns, int rows, int tileWidth,
                                            int tileHeight);

    // The image slot that holds the tile strip. The grid keeps the index, not the
    // surface, so an image freed or replaced later is never read through a stale pointer.
    int imageIndex() const { return imageIndex_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }

    bool contains(int x, int y) const { return x >= 0 && x < columns_ && y >= 0 && y < rows_; }
    // The value of cell (x, y), or kEmpty outside the grid.
    int32_t cell(int x, int y) const { return contains(x, y) ? column(x)[y] : kEmpty; }
    // False, changing nothing, outside the grid.
    bool setCell(int x, int y, int32_t value);

    void fill(int32_t value);
    // Fills columns x1 .. x2 of rows y1 .. y2, ends included. A coordinate outside the grid
    // counts as 0; a region whose start lies past its end fills nothing.
    void fillRegion(int32_t value, int x1, int y1, int x2, int y2);

    int32_t worldX() const { return worldX_; }
    int32_t worldY() const { return worldY_; }
    void setWorldX(int32_t worldX);
    void setWorldY(int32_t worldY);
    // World x divided by the tile width, quotient and remainder truncated toward zero (the
    // remainder has the sign of world x); kept so drawing needs no division per cell.
    int32_t firstColumn() const { return firstColumn_; }
    int32_t columnOffset() const { return columnOffset_; }
    int32_t firstRow() const { return firstRow_; }
    int32_t rowOffset() const { return rowOffset_; }

  private:
    GameGrid() = default;
    // Cells are stored column after column, each column holding its rows top to bottom.
    int32_t* column(int x) {
        return cells_.get() + static_cast<size_t>(x) * static_cast<size_t>(rows_);
    }
    const int32_t* column(int x) const {
        return cells_.get() + static_cast<size_t>(x) * static_cast<size_t>(rows_);
    }

    std::unique_ptr<int32_t[]> cells_;
    int imageIndex_ = -1;
    int columns_ = 0;
    int rows_ = 0;
    int tileWidth_ = 1;
    int tileHeight_ = 1;
    int32_t worldX_ = 0;
    int32_t worldY_ = 0;
    int32_t firstColumn_ = 0;
    int32_t columnOffset_ = 0;
    int32_t firstRow_ = 0;
    int32_t rowOffset_ = 0;
};
