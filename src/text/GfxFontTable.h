// The bitmap-font module: 15 slots of fonts cut from images, and what the bitmap-font
// functions do to them. Failures are reported as message pairs; no Lua here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "binding/IndexTable.h"
#include "text/GfxFont.h"

class GfxFontTable {
  public:
    static constexpr int kLimit = 15;
    using Fonts = IndexTable<GfxFont, kLimit>;

    static bool inRange(int index) { return Fonts::inRange(index); }

    bool isUsed(int index) const { return fonts_.isUsed(index); }
    GfxFont* get(int index) const { return fonts_.get(index); }
    int automaticIndex() const { return fonts_.automaticIndex(); }
    int slotCount() const { return fonts_.slotCount(); }

    // Cuts a font from `picture` (null: the image is not loaded) into the slot, with
    // the characters and spacing given and `key` as the picture's transparent colour.
    // The slot's old font goes first. True when the font was made.
    bool load(int index, const Surface* picture, int pictureIndex, const char* characters,
              size_t length, uint8_t spacing, uint16_t key);
    // Frees a slot; false only out of range.
    bool destroy(int index);
    void destroyAll() { fonts_.destroyAll(); }

  private:
    Fonts fonts_;
};

inline constexpr MessagePair kGfxFontGrowth{"REALLOCATE GFXFONT FROM %d TO %d",
                                            "INF||REALLOCATE GFXFONT FROM %d TO %d"};
