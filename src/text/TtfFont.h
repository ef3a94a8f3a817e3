// One TrueType (or other FreeType-readable) face read from the archive, with its
// current pixel size and text colour and a cache of rendered glyphs per pixel size.
// Depends on FreeType (in the .cpp only), the archive reader and the display.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class Display;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

// One rendered glyph: 8-bit coverage (0 none, 255 full), rows `stride` bytes apart with
// zero padding after each (GlyphSpans.h), whatever pixel mode FreeType delivered it in.
struct CachedGlyph {
    bool cached = false;
    int width = 0;
    int rows = 0;
    int stride = 0;
    std::vector<uint8_t> coverage;
    int32_t top = 0;      // Pixels from the baseline up to the top row.
    int32_t advance = 0;  // Pen advance in whole pixels.
};

// The glyphs of one pixel size, by byte code 0..254; code 255 has no entry.
struct FamilyFontCache {
    static constexpr int kGlyphCount = 255;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    std::array<CachedGlyph, kGlyphCount> glyphs;
};

class TtfFont {
  public:
    // Larger pixel sizes are refused: FreeType would render glyphs of gigabytes.
    static constexpr int32_t kMaxPixelSize = 1024;

    explicit TtfFont(FT_Library library) : library_(library) {}
    ~TtfFont() { unload(); }
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    // Reads the entry from the archive into a private copy and opens the face on it;
    // a fresh face draws white at 16 pixels.
    bool loadFace(const std::string& entryName, const std::string& archiveName = "zem.dat");
    // Switches to the glyph cache of (width, height), creating it when new.
    bool setSize(int32_t width, int32_t height, uint16_t colour);
    // With no display the glyph is only rendered and cached (measuring).
    bool drawChar(Display* display, int32_t x, int32_t y, uint8_t code);
    // Draws the bytes up to `length` or the first zero; gives the total advance.
    int32_t drawText(Display* display, int32_t x, int32_t y, const char* text, size_t length);
    void unload();
    void dropCaches();

    bool faceLoaded() const { return faceLoaded_; }
    uint16_t textColour() const { return textColour_; }
    const FamilyFontCache* currentCache() const { return currentCache_; }
    size_t sizeCacheCount() const { return sizeCaches_.size(); }

  private:
    bool openFace();
    bool fillGlyph(CachedGlyph& glyph, uint8_t code);
    // The glyph of `code` in the current size, rendered and cached on first use; null
    // (after logging why) when it cannot be drawn.
    CachedGlyph* glyphFor(uint8_t code);
    void drawGlyph(Display& display, const CachedGlyph& glyph, int64_t x, int64_t top);

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool faceLoaded_ = false;
    std::vector<uint8_t> fontData_;  // The face reads from these bytes while open.
    std::list<std::unique_ptr<FamilyFontCache>> sizeCaches_;  // Newest first.
    FamilyFontCache* currentCache_ = nullptr;
    uint16_t textColour_ = 0xFFFF;
};
