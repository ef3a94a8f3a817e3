// Cutting bitmap-font glyphs from the marker row per colour, and drawing with them.
#include "text/GfxFont.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "common/DebugLog.h"
#include "raster/Display.h"
#include "raster/Raster.h"

std::unique_ptr<GfxFont> GfxFont::create(const Surface& picture, const char* characters,
                                         size_t length, uint16_t key) {
    std::unique_ptr<GfxFont> font(new (std::nothrow) GfxFont());
    if (!font) return nullptr;
    try {
        font->width_ = picture.width;
        font->height_ = picture.height;
        font->picture_.resize(static_cast<size_t>(picture.width) *
                              static_cast<size_t>(picture.height));
        for (int y = 0; y < picture.height; ++y) {
            const uint16_t* row = picture.row(y);
            std::copy(row, row + picture.width,
                      font->picture_.begin() + static_cast<ptrdiff_t>(y) * picture.width);
        }
        if (characters) font->characters_.assign(characters, strnlen(characters, length));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    font->key_ = key;
    return font;
}

GfxFont::ColourCache* GfxFont::cacheFor(Display& display, uint16_t colour) {
    for (const auto& cache : caches_)
        if (cache->colour == colour) return cache.get();

    auto cache = std::unique_ptr<ColourCache>(new (std::nothrow) ColourCache());
    if (!cache) return nullptr;
    cache->colour = colour;
    // Each maximal run of non-key pixels in row 0 that a key pixel ends is one glyph;
    // run i belongs to character i. A run that reaches the right edge is no glyph.
    const int glyphHeight = height_ - 2;
    size_t run = 0;
    int start = -1;
    for (int x = 0; x < width_; ++x) {
        const bool marker = picturePixel(x, 0) != key_;
        if (marker) {
            if (start < 0) start = x;
            continue;
        }
        if (start < 0) continue;
        const int glyphWidth = x - start;
        const int first = start;
        start = -1;
        const size_t number = run++;
        if (number >= characters_.size()) continue;
        const auto code = static_cast<uint8_t>(characters_[number]);
        if (code == 255 || cache->glyphs[code]) continue;  // A repeated byte keeps its first run.
        // A picture under 3 rows high gives no surface: its glyphs stay missing.
        auto glyph = Surface::create(glyphWidth, glyphHeight);
        if (!glyph) continue;
        // Exact values, straight into the glyph: blending and clipping play no part.
        for (int l = 0; l < glyphHeight; ++l) {
            uint16_t* out = glyph->row(l);
            for (int k = 0; k < glyphWidth; ++k)
                out[k] = picturePixel(first + k, l + 2) == key_ ? key_ : colour;
        }
        glyph->colourKey = key_;
        cache->glyphs[code] = std::move(glyph);
    }
    try {
        caches_.push_front(std::move(cache));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The glyphs stand for drawing on them as the render target; switching back
    // resets the clip rectangle of the target to the whole target.
    display.setRenderTarget(display.renderTarget());
    DebugLog::instance().addKindLine(LogKind::Trace, "CACHED COLOR: %ld",
                                     static_cast<long>(colour));
    return caches_.front().get();
}

int GfxFont::drawChar(Display& display, uint8_t code, int x, int y, uint16_t colour) {
    if (code == 255) return 0;
    ColourCache* cache = cacheFor(display, colour);
    return cache ? blitGlyph(display, *cache, code, x, y) : 0;
}

int GfxFont::blitGlyph(Display& display, const ColourCache& cache, uint8_t code, int x, int y) {
    if (code == 255 || !cache.glyphs[code]) return 0;
    const Surface& glyph = *cache.glyphs[code];
    raster::blit(display.state(), x, y, glyph, Rect{0, 0, glyph.width, glyph.height});
    return glyph.width;
}

void GfxFont::drawText(Display& display, int x, int y, uint16_t colour, const char* text,
                       size_t length) {
    if (picture_.empty() || !text) return;
    ColourCache* cache = nullptr;
    int64_t pen = x;
    for (size_t k = 0; k < length && k < kMaxTextLength && text[k] != '\0'; ++k) {
        const auto code = static_cast<uint8_t>(text[k]);
        // The colour's glyphs are cut at the first byte that can have one, before
        // anything of this text is shown.
        if (!cache && code != 255 && !(cache = cacheFor(display, colour))) return;
        if (pen > INT_MAX) break;  // Everything further lies beyond every surface.
        const int w = cache ? blitGlyph(display, *cache, code, static_cast<int>(pen), y) : 0;
        pen += w + spacing_;  // A byte without a glyph still moves by the spacing.
    }
}
