// The TrueType font module: ten slots of fonts and the FreeType library handle they
// share, started by the first load and ended after the fonts, with what the font
// functions do to the slots. Failures are reported as message pairs; no Lua here.
#pragma once

#include <cstddef>

#include "binding/IndexTable.h"
#include "text/TtfFont.h"

class TtfFontTable {
  public:
    static constexpr int kLimit = 10;
    using Fonts = IndexTable<TtfFont, kLimit>;

    TtfFontTable() = default;
    ~TtfFontTable() { destroyAll(); }
    TtfFontTable(const TtfFontTable&) = delete;
    TtfFontTable& operator=(const TtfFontTable&) = delete;

    // Starts the library; false when FreeType cannot start (the handle stays none).
    bool startLibrary();
    FT_Library library() const { return library_; }

    const Fonts& fonts() const { return fonts_; }
    bool isUsed(int index) const { return fonts_.isUsed(index); }
    int automaticIndex() const { return fonts_.automaticIndex(); }

    // Loads the face named by the bytes (up to their first zero byte) from the archive
    // into the slot, starting the library first if need be. A face that does not load
    // still occupies the slot, with a font that has no face. True when the face loaded.
    bool load(int index, const char* nameData, size_t nameLength);
    // The font of an occupied slot, else null after reporting the slot as missing.
    TtfFont* occupied(int index) const;
    // Frees an occupied slot; false (after the missing pair) for one that is not.
    bool destroy(int index);

    // Unloads every font in index order, releases the list, then ends the library.
    void destroyAll();

  private:
    bool loadInto(int index, const char* nameData, size_t nameLength);

    Fonts fonts_;
    FT_Library library_ = nullptr;
};

inline constexpr MessagePair kFontGrowth{"REALLOCATE FONTS FROM %d TO %d",
                                         "INF||REALLOCATE FONTS FROM %d TO %d"};
