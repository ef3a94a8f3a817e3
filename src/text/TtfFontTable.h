// The TrueType font table of the script host: ten slots of fonts and the FreeType
// library handle they share, started by the first loadfont and ended after the fonts.
#pragma once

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

    Fonts fonts;

    // Unloads every font in index order, releases the list, then ends the library.
    void destroyAll();

  private:
    FT_Library library_ = nullptr;
};

inline constexpr MessagePair kFontGrowth{"REALLOCATE FONTS FROM %d TO %d",
                                         "INF||REALLOCATE FONTS FROM %d TO %d"};
