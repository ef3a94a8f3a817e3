// Notice banners: glyphs looked up in the built-in font's table, wrapped by width.
#include "framework/NoticeImage.h"

#include <cctype>
#include <vector>

#include "common/Colour.h"
#include "framework/Raster.h"
#include "text/PrintGlyphTable.h"

namespace {
// Lays the text out as lists of glyph pointers, then creates a surface tall enough for those lines
// and paints them. Layout has to finish first because the line count sets the height. Both passes
// move by advance, so wrapping and painting agree on each position. The pointers refer into the
// font table and own nothing.
constexpr int kMargin = 2;
constexpr int kLineHeight = kPrintGlyphHeight + 2;

// A record is read as a code byte, one byte per pixel row, and the width in its last byte; a zero
// code ends the table. The cast to unsigned char matters because toupper is undefined for negative
// values.
const uint8_t* glyphFor(char c) {
    const uint8_t* found = nullptr;
    const auto code = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(c)));
    // Later records win, as in the game's own text drawing.
    for (size_t at = 0; kPrintGlyphTable[at] != 0; at += kPrintGlyphRecordSize)
        if (kPrintGlyphTable[at] == code) found = &kPrintGlyphTable[at];
    // The test for '?' ends the recursion when the table has no such glyph; the caller then skips
    // the null.
    if (!found && c != '?') return glyphFor('?');
    return found;
}

int advance(const uint8_t* glyph) {
    return glyph ? glyph[kPrintGlyphRecordSize - 1] + 1 : 0;
}
}  // namespace

std::unique_ptr<Surface> drawNotice(const std::string& text, int width) {
    if (text.empty() || width < 16) return nullptr;
    // Break into lines at newlines and wherever the next glyph would cross the edge.
    std::vector<std::vector<const uint8_t*>> lines(1);
    int x = kMargin;
    for (char c : text) {
        if (c == '\n') {
            lines.emplace_back();
            x = kMargin;
            continue;
        }
        const uint8_t* glyph = glyphFor(c == '\t' ? ' ' : c);
        if (!glyph) continue;
        // At width 16 the limit is 14: glyphs advancing 6 start at 2 and 8, and a third would
        // reach 20, so it wraps. An empty line takes its glyph regardless, so a wrap never leaves
        // a blank line.
        if (x + advance(glyph) > width - kMargin && !lines.back().empty()) {
            lines.emplace_back();
            x = kMargin;
        }
        lines.back().push_back(glyph);
        x += advance(glyph);
    }
    auto banner =
        Surface::create(width, static_cast<int>(lines.size()) * kLineHeight + 2 * kMargin);
    if (!banner) return banner;
    DrawState state;
    state.target = banner.get();
    state.clip = {0, 0, banner->width, banner->height};
    raster::clear(state, packColour(120, 0, 0));
    const uint16_t ink = packColour(255, 255, 255);
    for (size_t row = 0; row < lines.size(); ++row) {
        x = kMargin;
        const int top = kMargin + static_cast<int>(row) * kLineHeight + 1;
        for (const uint8_t* glyph : lines[row]) {
            // The highest bit is the leftmost column: a row byte of 0xA0 sets columns 0 and 2.
            for (int gy = 0; gy < kPrintGlyphHeight; ++gy)
                for (int gx = 0; gx < glyph[kPrintGlyphRecordSize - 1]; ++gx)
                    if (glyph[1 + gy] & (0x80 >> gx)) raster::pixel(state, x + gx, top + gy, ink);
            x += advance(glyph);
        }
    }
    return banner;
}
