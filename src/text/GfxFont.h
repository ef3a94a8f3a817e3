// A proportional bitmap font cut from a picture: a marker row of runs names the glyph
// columns, the rows below hold single-colour silhouettes, and for every text colour
// the font keeps a set of keyed glyph surfaces. Depends on the raster core.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "raster/Surface.h"

class Display;

class GfxFont {
  public:
    // The most bytes of a text that are drawn.
    static constexpr size_t kMaxTextLength = 4095;
    static constexpr int kGlyphCount = 255;  // Byte codes 0..254; 255 has no glyph.

    // Copies the pixels of `picture` that glyphs are cut from, so the font never reads
    // the image slot again (the script may destroy or redraw it). `characters` is read
    // up to `length` or its first zero byte. Null when memory runs out.
    static std::unique_ptr<GfxFont> create(const Surface& picture, const char* characters,
                                           size_t length, uint16_t key);

    void setSpacing(uint8_t spacing) { spacing_ = spacing; }
    uint8_t spacing() const { return spacing_; }
    uint16_t key() const { return key_; }
    size_t colourCacheCount() const { return caches_.size(); }

    // Blits the glyph of `code` in `colour` with its top-left at (x, y); its width, or 0.
    int drawChar(Display& display, uint8_t code, int x, int y, uint16_t colour);
    // Draws at most kMaxTextLength bytes of `text`, each followed by the spacing.
    void drawText(Display& display, int x, int y, uint16_t colour, const char* text, size_t length);

  private:
    struct ColourCache {
        uint16_t colour = 0;
        std::array<std::unique_ptr<Surface>, kGlyphCount> glyphs;
    };

    GfxFont() = default;
    // The glyphs in `colour`, cut the first time that colour is asked for.
    ColourCache* cacheFor(Display& display, uint16_t colour);
    int blitGlyph(Display& display, const ColourCache& cache, uint8_t code, int x, int y);
    uint16_t picturePixel(int x, int y) const {
        return picture_[static_cast<size_t>(y) * static_cast<size_t>(width_) +
                        static_cast<size_t>(x)];
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<uint16_t> picture_;  // width_ x height_, rows packed.
    std::string characters_;
    uint16_t key_ = 0;
    std::list<std::unique_ptr<ColourCache>> caches_;  // Newest first.
    uint8_t spacing_ = 3;
};
