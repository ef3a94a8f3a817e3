// The grid module: 10 slots of tile maps and what the grid functions do to them.
// Failures are reported as message pairs; no Lua here.
#pragma once

#include <optional>

#include "binding/IndexTable.h"
#include "grid/GameGrid.h"

class Display;
class Images;

class GridTable {
  public:
    static constexpr int kLimit = 10;
    using Grids = IndexTable<GameGrid, kLimit>;

    static bool inRange(int index) { return Grids::inRange(index); }
    bool isUsed(int index) const { return grids_.isUsed(index); }
    int automaticIndex() const { return grids_.automaticIndex(); }
    int slotCount() const { return grids_.slotCount(); }

    // What a new grid is made of: its slot, the image of its tile strip, its size in
    // cells and the size of a tile.
    struct Request {
        int index;
        int image;
        int columns;
        int rows;
        int tileWidth;
        int tileHeight;
    };
    // Makes the grid, replacing the slot's old one, when `imageLoaded` (the tile image
    // exists); its index, or nothing.
    std::optional<int> create(const Request& request, bool imageLoaded);
    // The grid of a used slot; otherwise null after the not-exists pair.
    GameGrid* existing(int index) const;
    // Draws a grid through the screen rectangle with its tile strip as the images hold
    // it now, so a freed image is never read (an empty slot draws nothing). False for a
    // grid that does not exist or without a display (no frame runs).
    bool draw(Display* screen, const Images& images, int index, int x, int y, int width,
              int height) const;
    // Frees a slot; false only out of range.
    bool destroy(int index);
    void destroyAll() { grids_.destroyAll(); }

  private:
    Grids grids_;
};

inline constexpr MessagePair kGridGrowth{"REALLOCATE GAMEGRIDS FROM %d TO %d",
                                         "INF||REALLOCATE GAMEGRIDS FROM %d TO %d"};
