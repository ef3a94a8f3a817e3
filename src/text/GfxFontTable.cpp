// The bitmap-font module's operations.
#include "text/GfxFontTable.h"

#include "binding/Report.h"

namespace {
// Shared by both late failures of load, slot growth and font creation, so the log reads the same
// for either.
void reportCannotCreate(int32_t index) {
    reportPair(kReportError, "CANNOT CREATE GFXFONT %d", "ERR||CANNOT CREATE GFXFONT %d", index);
}
}  // namespace

bool GfxFontTable::load(int index, const Surface* picture, int pictureIndex, const char* characters,
                        size_t length, uint8_t spacing, uint16_t key) {
    // Checked before the index, so a call with both wrong reports only the picture.
    if (!picture) {
        reportTagged(kReportError, "ERR||LoadGfxFont surface %d not exists!", pictureIndex);
        return false;
    }
    if (!inRange(index)) {
        reportPair(kReportError, "LOADGFXFONT: OUTBOUND FONT INDEX %d - MAX: %d",
                   "ERR|LOADGFXFONT: OUTBOUND FONT INDEX %d - MAX: %d", index, kLimit);
        return false;
    }
    // Growing comes before the destroy below, so a failure up to here returns without giving up
    // the slot's old font.
    if (!fonts_.growFor(index, kGfxFontGrowth)) {
        reportCannotCreate(index);
        return false;
    }
    fonts_.destroy(index);  // The old font's picture stays with the image table.
    // Characters that are no text name no glyph.
    std::unique_ptr<GfxFont> font = GfxFont::create(*picture, characters, length, key);
    // The old font is already gone, so a failed create leaves the slot empty.
    if (!font) {
        reportCannotCreate(index);
        return false;
    }
    // Replaces the spacing of 3 a new font starts with, even by 0.
    font->setSpacing(spacing);
    fonts_.put(index, std::move(font));
    reportPair(kReportResource, "CREATED GFXFONT %d", "INF||CREATED GFXFONT %d", index);
    return true;
}

bool GfxFontTable::destroy(int index) {
    return fonts_.destroyInRange(index, "DESTROYGFXFONT: OUTBOUND FONT INDEX %d - MAX: %d",
                                 "ERR||DESTROYGFXFONT: OUTBOUND FONT INDEX %d - MAX: %d");
}
