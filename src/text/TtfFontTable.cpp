// The FreeType library's life beside the TrueType font table.
#include "text/TtfFontTable.h"

#include <ft2build.h>
#include FT_FREETYPE_H

bool TtfFontTable::startLibrary() {
    if (library_) return true;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    library_ = library;
    return true;
}

void TtfFontTable::destroyAll() {
    fonts.destroyAll();
    if (library_) FT_Done_FreeType(library_);
    library_ = nullptr;
}
