// Test helpers for the raster core: small surfaces written as character grids (one
// character per colour through a palette), random surfaces, drawing states over them,
// and comparisons that name the first differing pixel and show the actual and
// expected pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "raster/DrawState.h"
#include "raster/Surface.h"

using Grid = std::vector<std::string>;
using Palette = std::map<char, uint16_t>;

// '.' black, 'W' white, 'R' red, 'G' green, 'B' blue, 'Y' yellow, 'C' cyan, 'M' magenta.
const Palette& basicPalette();

// A palette with `extra` added to (or replacing entries of) the basic one.
Palette withColours(const Palette& extra);

// A surface of the grid's size filled from it; every character must be in `palette`.
std::unique_ptr<Surface> surfaceFrom(const Grid& grid, const Palette& palette = basicPalette());
// A surface filled with one colour, its row padding (if any) set to `padding`.
std::unique_ptr<Surface> filledSurface(int width, int height, uint16_t colour,
                                       uint16_t padding = 0);

// The surface as a grid; colours missing from the palette show as '?'.
Grid gridOf(const Surface& surface, const Palette& palette = basicPalette());

// A drawing state on `target` with the whole target as clip rectangle, drawing opaque.
DrawState stateOn(Surface& target);

::testing::AssertionResult looksLike(const Surface& surface, const Grid& expected,
                                     const Palette& palette = basicPalette());
::testing::AssertionResult samePixels(const Surface& actual, const Surface& expected);

// Number of pixels of `surface` equal to `colour`.
int countOf(const Surface& surface, uint16_t colour);

// A small deterministic generator, the same on every platform.
class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<uint32_t>(state_ >> 16);
    }
    int in(int low, int high) {
        return low + static_cast<int>(next() % static_cast<uint32_t>(high - low + 1));
    }
    uint16_t colour() { return static_cast<uint16_t>(next()); }

  private:
    uint64_t state_;
};

// A surface of four random colours (so that the key colour is common), the first of
// them the colour key when `keyed`; row padding 0x5A5A.
std::unique_ptr<Surface> randomSurface(Random& random, int width, int height, bool keyed);
// The same pixels, padding and key in a new surface.
std::unique_ptr<Surface> copyOf(const Surface& s);
