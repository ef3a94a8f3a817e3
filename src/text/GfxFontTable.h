// The bitmap-font table of the script host. (Skeleton: empty.)
#pragma once

struct GfxFontTable {
    void destroyAll() {}
};
