// The bitmap-font table of the script host: 15 slots of fonts cut from images.
#pragma once

#include "binding/IndexTable.h"
#include "text/GfxFont.h"

using GfxFontTable = IndexTable<GfxFont, 15>;

inline constexpr MessagePair kGfxFontGrowth{"REALLOCATE GFXFONT FROM %d TO %d",
                                            "INF||REALLOCATE GFXFONT FROM %d TO %d"};
