// The glyph cache of the built-in font: one record per text colour used, in creation
// order, each holding the whole glyph table rendered into keyed surfaces.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/Surface.h"

class Display;

class PrintGlyphCache {
  public:
    static constexpr size_t kMaxTextLength = 1023;

    struct Record {
        uint16_t colour = 0;
        uint16_t key = 0;  // 0xF81F, or 0xF800 for text in 0xF81F.
        std::array<std::unique_ptr<Surface>, 256> glyphs;
    };

    // The key colour of glyphs in `colour`: never equal to it.
    static uint16_t keyFor(uint16_t colour) { return colour == 0xF81F ? 0xF800 : 0xF81F; }

    // Draws at most kMaxTextLength bytes with the top-left of the first glyph at (x, y),
    // letters in upper case, each followed by one pixel.
    void print(Display& display, int x, int y, uint16_t colour, const char* text, size_t length);

    // The record of `colour`, rendered on first use; null when memory runs out.
    const Record* recordFor(Display& display, uint16_t colour);
    size_t recordCount() const { return records_.size(); }

  private:
    std::vector<std::unique_ptr<Record>> records_;
};
