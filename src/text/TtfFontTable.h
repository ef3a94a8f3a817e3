// The TrueType font table and library handle of the script host. (Skeleton: empty.)
#pragma once

struct TtfFontTable {
    // Unloads every font in index order, then ends the library.
    void destroyAll() {}
};
