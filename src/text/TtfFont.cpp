// The TrueType engine: face loading from a private copy of the archive entry, the
// per-size glyph caches, rendering through FreeType and drawing through GlyphShader.
#include "text/TtfFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_GLYPH_H

#include <climits>
#include <cstring>
#include <new>

#include "common/DebugLog.h"
#include "raster/Display.h"
#include "storage/ResourceArchive.h"
#include "text/GlyphSpans.h"

namespace {
// The engine's own lines: those saying what could not be done are errors.
void logLine(const char* text) {
    const bool failed = std::strncmp(text, "CANNOT", 6) == 0;
    DebugLog::instance().addKindLine(failed ? LogKind::Error : LogKind::Info, "%s", text);
}

// Copies 8-bit grey rows (levels 0 .. maxLevel) into `glyph`, scaled to 0..255.
// Rows are reached through the pitch, which may be negative (bottom row first).
void copyGreyRows(const FT_Bitmap& bitmap, int maxLevel, CachedGlyph& glyph) {
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    const long pitch = bitmap.pitch;
    const uint8_t* top = bitmap.buffer + (pitch < 0 ? -pitch * (rows - 1) : 0);
    for (int j = 0; j < rows; ++j) {
        const uint8_t* row = top + pitch * j;
        for (int i = 0; i < width; ++i) {
            int v = row[i];
            if (maxLevel != 255) v = (v >= maxLevel ? maxLevel : v) * 255 / maxLevel;
            glyph.coverage[static_cast<size_t>(j) * static_cast<size_t>(glyph.stride) +
                           static_cast<size_t>(i)] = static_cast<uint8_t>(v);
        }
    }
}

// Turns a rendered bitmap of any pixel mode into 8-bit coverage. Modes other than
// grey (1-bit embedded bitmaps, 2- and 4-bit grey, colour) go through FreeType's
// converter first, so no row is read beyond what the bitmap holds.
bool takeCoverage(FT_Library library, const FT_Bitmap& bitmap, CachedGlyph& glyph) {
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.stride = glyphStride(glyph.width);
    glyph.coverage.clear();
    if (bitmap.width == 0 || bitmap.rows == 0 || !bitmap.buffer) {
        glyph.width = glyph.rows = glyph.stride = 0;
        return true;
    }
    try {
        glyph.coverage.resize(static_cast<size_t>(glyph.stride) * bitmap.rows);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const long absPitch = bitmap.pitch < 0 ? -static_cast<long>(bitmap.pitch) : bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && absPitch >= static_cast<long>(bitmap.width)) {
        const int levels = bitmap.num_grays > 1 ? bitmap.num_grays : 256;
        copyGreyRows(bitmap, levels - 1, glyph);
        return true;
    }
    FT_Bitmap grey;
    FT_Bitmap_Init(&grey);
    const bool converted = FT_Bitmap_Convert(library, &bitmap, &grey, 1) == 0 &&
                           grey.pixel_mode == FT_PIXEL_MODE_GRAY && grey.width == bitmap.width &&
                           grey.rows == bitmap.rows && grey.buffer;
    if (converted) copyGreyRows(grey, grey.num_grays > 1 ? grey.num_grays - 1 : 255, glyph);
    FT_Bitmap_Done(library, &grey);
    return converted;
}

// Real glyphs stay within a few em squares; a damaged face (a tiny units-per-em, huge
// coordinates) can ask for glyphs of a gigabyte at any pixel size. Those are refused
// before rendering, like a glyph FreeType cannot render.
constexpr FT_Pos kMaxGlyphEms = 8;
constexpr FT_Pos kGlyphSlack = 64;

bool glyphFitsSize(FT_Glyph image, const FT_Size_Metrics& size) {
    FT_BBox box;
    FT_Glyph_Get_CBox(image, FT_GLYPH_BBOX_PIXELS, &box);
    const FT_Pos em = size.x_ppem > size.y_ppem ? size.x_ppem : size.y_ppem;
    const FT_Pos limit = kMaxGlyphEms * em + kGlyphSlack;
    return box.xMax - box.xMin <= limit && box.yMax - box.yMin <= limit;
}

// A coordinate outside the int range lies outside every surface.
bool fitsInt(int64_t value) {
    return value >= INT_MIN && value <= INT_MAX;
}
}  // namespace

bool TtfFont::loadFace(const std::string& entryName, const std::string& archiveName) {
    unload();  // The old face reads the old bytes: close it before they go.
    try {
        std::optional<std::vector<uint8_t>> bytes = readEntry(entryName, archiveName);
        if (!bytes) return false;
        fontData_ = std::move(*bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!openFace()) return false;
    logLine("FONT FACE LOADED!");
    faceLoaded_ = true;
    setSize(16, 0, 0xFFFF);
    return true;
}

bool TtfFont::openFace() {
    if (FT_New_Memory_Face(library_, fontData_.data(), static_cast<FT_Long>(fontData_.size()), 0,
                           &face_) != 0) {
        face_ = nullptr;
        logLine("CANNOT LOAD FONT FACE");
        return false;
    }
    // FreeType makes a Unicode map current when the face has one; otherwise take the
    // first map the face lists.
    bool mapOk = true;
    if (!face_->charmap && face_->num_charmaps > 0)
        mapOk = FT_Set_Charmap(face_, face_->charmaps[0]) == 0;
    if (!mapOk || !face_->charmap) {
        logLine("CANNOT SET ENCODING");
        FT_Done_Face(face_);
        face_ = nullptr;
        return false;
    }
    return true;
}

bool TtfFont::setSize(int32_t width, int32_t height, uint16_t colour) {
    if (!faceLoaded_) {
        logLine("CANNOT SET FONT SIZE, FACE OR LIBRARY NOT LOADED!");
        return false;
    }
    const bool sane =
        width >= 0 && width <= kMaxPixelSize && height >= 0 && height <= kMaxPixelSize;
    if (!sane) {
        logLine("CANNOT SET FONT SIZE, API ERROR!");
        return false;
    }
    FamilyFontCache* found = nullptr;
    for (const auto& cache : sizeCaches_) {
        if (cache->pixelWidth == width && cache->pixelHeight == height) {
            found = cache.get();
            break;
        }
    }
    // A new size's record is made before the face changes size: running out of memory
    // then leaves the face at the size whose glyphs the current record holds.
    bool created = false;
    if (!found) {
        auto cache = std::unique_ptr<FamilyFontCache>(new (std::nothrow) FamilyFontCache());
        if (!cache) {
            logLine("CANNOT SET FONT SIZE, API ERROR!");
            return false;
        }
        cache->pixelWidth = width;
        cache->pixelHeight = height;
        found = cache.get();
        try {
            sizeCaches_.push_front(std::move(cache));
        } catch (const std::bad_alloc&) {
            logLine("CANNOT SET FONT SIZE, API ERROR!");
            return false;
        }
        created = true;
    }
    if (FT_Set_Pixel_Sizes(face_, static_cast<FT_UInt>(width), static_cast<FT_UInt>(height)) != 0) {
        if (created) sizeCaches_.pop_front();
        logLine("CANNOT SET FONT SIZE, API ERROR!");
        return false;
    }
    if (created)
        DebugLog::instance().addKindLine(LogKind::Trace, "CREATED FAMILY FONT CACHE: %d, %d", width,
                                         height);
    currentCache_ = found;
    textColour_ = colour;
    return true;
}

bool TtfFont::fillGlyph(CachedGlyph& glyph, uint8_t code) {
    // A code the map lacks gives index 0, the missing-glyph symbol, drawn like any other.
    const FT_UInt index = FT_Get_Char_Index(face_, code);
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0) {
        logLine("CANNOT LOAD GLYPH!");
        return false;
    }
    FT_Glyph image = nullptr;
    if (FT_Get_Glyph(face_->glyph, &image) != 0) {
        logLine("CANNOT GET GLYPH IMAGE!");
        return false;
    }
    if (!glyphFitsSize(image, face_->size->metrics)) {
        FT_Done_Glyph(image);
        logLine("CANNOT RENDER GLYPH IMAGE!");
        return false;
    }
    if (FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(image);
        logLine("CANNOT RENDER GLYPH IMAGE!");
        return false;
    }
    const bool taken =
        takeCoverage(library_, reinterpret_cast<FT_BitmapGlyph>(image)->bitmap, glyph);
    FT_Done_Glyph(image);
    if (!taken) {
        glyph.coverage.clear();
        logLine("CANNOT RENDER GLYPH IMAGE!");
        return false;
    }
    // 26.6 metrics: the advance rounded up, the top rounded down, to whole pixels.
    const FT_Glyph_Metrics& metrics = face_->glyph->metrics;
    glyph.advance = static_cast<int32_t>(((metrics.horiAdvance + 63) & ~FT_Pos{63}) / 64);
    glyph.top = static_cast<int32_t>((metrics.horiBearingY & ~FT_Pos{63}) / 64);
    glyph.cached = true;
    DebugLog::instance().addKindLine(LogKind::Trace, "CACHED CHAR %d", code);
    return true;
}

void TtfFont::drawGlyph(Display& display, const CachedGlyph& glyph, int64_t x, int64_t top) {
    // The glyph blend replaces the script's blending while the glyph is drawn. The
    // bitmap's left column goes at x: the horizontal bearing is not applied.
    const GlyphCoverage coverage{glyph.coverage.data(), glyph.width, glyph.rows, glyph.stride};
    ::drawGlyph(display.state(), coverage, x, top, textColour_);
}

CachedGlyph* TtfFont::glyphFor(uint8_t code) {
    if (!faceLoaded_) {
        logLine("CANNOT DRAW CHAR, FACE OR LIBRARY NOT LOADED!");
        return nullptr;
    }
    if (code == 255) {
        DebugLog::instance().addKindLine(LogKind::Trace, "DRAWCHAR CODE NOT CACHABLE %d", 255);
        return nullptr;
    }
    // A face whose only sizes FreeType refused has no glyph cache to draw from.
    if (!currentCache_) {
        logLine("CANNOT DRAW CHAR, FONT SIZE NOT SET!");
        return nullptr;
    }
    CachedGlyph& glyph = currentCache_->glyphs[code];
    if (!glyph.cached && !fillGlyph(glyph, code)) return nullptr;
    return &glyph;
}

bool TtfFont::drawChar(Display* display, int32_t x, int32_t y, uint8_t code) {
    const CachedGlyph* glyph = glyphFor(code);
    if (!glyph) return false;
    if (display) {
        drawGlyph(*display, *glyph, x, int64_t{y} - glyph->top);
        display->setBlending(255);  // Plain opaque drawing again afterwards.
    }
    return true;
}

int32_t TtfFont::drawText(Display* display, int32_t x, int32_t y, const char* text, size_t length) {
    // The pen moves in 64 bits so that no string can overflow it; what lies beyond the
    // int range is off every surface. Each glyph is rendered and cached as drawChar
    // would; one that cannot touch the visible area is skipped once its advance is
    // known, so an off-screen line costs about what measuring it costs.
    const GlyphArea area = display ? glyphArea(display->state()) : GlyphArea{};
    int64_t pen = x;
    int64_t total = 0;
    bool drew = false;
    for (size_t k = 0; k < length && text[k] != '\0'; ++k) {
        const CachedGlyph* glyph = glyphFor(static_cast<uint8_t>(text[k]));
        if (!glyph) continue;
        if (display && fitsInt(pen)) {
            drew = true;
            const int64_t top = int64_t{y} - glyph->top;
            if (area.touches(pen, top, glyph->width, glyph->rows))
                drawGlyph(*display, *glyph, pen, top);
        }
        pen += glyph->advance;
        total += glyph->advance;
    }
    // Plain opaque drawing again afterwards, as after every drawn character.
    if (drew) display->setBlending(255);
    return static_cast<int32_t>(total);
}

void TtfFont::dropCaches() {
    currentCache_ = nullptr;
    sizeCaches_.clear();
}

void TtfFont::unload() {
    dropCaches();
    if (face_) FT_Done_Face(face_);
    face_ = nullptr;
    faceLoaded_ = false;
    fontData_.clear();
    fontData_.shrink_to_fit();
}
