// Rendering the built-in font's table per colour, and printing with it.
#include "text/PrintGlyphCache.h"

#include <climits>
#include <new>

#include "raster/BuiltinFont.h"
#include "raster/Display.h"
#include "raster/Raster.h"

const PrintGlyphCache::Record* PrintGlyphCache::recordFor(Display& display, uint16_t colour) {
    for (const auto& record : records_)
        if (record->colour == colour) return record.get();

    auto record = std::unique_ptr<Record>(new (std::nothrow) Record());
    if (!record) return nullptr;
    record->colour = colour;
    record->key = keyFor(colour);
    for (int code = 0; code < 256; ++code) {
        const BuiltinGlyph* entry = builtinGlyph(static_cast<uint8_t>(code));
        if (!entry) continue;
        auto glyph = Surface::create(entry->width, kBuiltinGlyphHeight);
        if (!glyph) continue;
        // Exact values straight into the glyph: blending plays no part.
        for (int r = 0; r < kBuiltinGlyphHeight; ++r) {
            uint16_t* row = glyph->row(r);
            for (int c = 0; c < entry->width; ++c) row[c] = entry->ink(c, r) ? colour : record->key;
        }
        glyph->colourKey = record->key;
        record->glyphs[static_cast<size_t>(code)] = std::move(glyph);
    }
    try {
        records_.push_back(std::move(record));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The glyphs stand for drawing on them as the render target; switching back
    // resets the clip rectangle of the target to the whole target.
    display.setRenderTarget(display.renderTarget());
    return records_.back().get();
}

void PrintGlyphCache::print(Display& display, int x, int y, uint16_t colour, const char* text,
                            size_t length) {
    if (!text) return;
    const Record* record = recordFor(display, colour);
    if (!record) return;
    int64_t pen = x;
    for (size_t k = 0; k < length && k < kMaxTextLength && text[k] != '\0'; ++k) {
        if (pen > INT_MAX) break;  // Everything further lies beyond every surface.
        const uint8_t code = builtinGlyphCode(text[k]);
        int w = 0;
        if (const Surface* glyph = record->glyphs[code].get()) {
            raster::blit(display.state(), static_cast<int>(pen), y, *glyph,
                         Rect{0, 0, glyph->width, glyph->height});
            w = glyph->width;
        }
        pen += w + 1;
    }
}
