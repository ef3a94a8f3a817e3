// The bitmap-font table of the script host: 15 slots of fonts cut from images.
#pragma once

#include "binding/IndexTable.h"
#include "text/GfxFont.h"

class GfxFontTable : public IndexTable<GfxFont, 15> {};

inline constexpr GrowthTexts kGfxFontGrowth{"REALLOCATE GFXFONT FROM %d TO %d",
                                            "INF||REALLOCATE GFXFONT FROM %d TO %d"};
