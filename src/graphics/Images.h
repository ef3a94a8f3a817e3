// The image module: the image table and what the image functions do with it (load from
// the archive, create, free, read and write pixels, colour keys, the render target and
// image sizes). Each failure is reported as a message pair; nothing here touches Lua.
#pragma once

#include <cstdint>
#include <optional>

#include "graphics/ImageTable.h"

class ScriptScreen;

class Images {
  public:
    // New images are keyed, and new images filled, with `transparentColour`.
    Images(uint16_t transparentColour, ScriptScreen& screen)
        : transparentColour_(transparentColour), screen_(screen) {}
    Images(const Images&) = delete;
    Images& operator=(const Images&) = delete;

    uint16_t transparentColour() const { return transparentColour_; }
    const ImageTable& table() const { return table_; }
    // The surface of a loaded image, else null.
    Surface* get(int index) const { return table_.get(index); }
    bool isUsed(int index) const { return table_.isUsed(index); }
    int automaticIndex() const { return table_.automaticIndex(); }
    // The image slot being drawn to, or -1 for the screen.
    int renderTargetIndex() const { return renderTargetIndex_; }

    // Loads the archive entry of `name` into the slot; its index, or nothing (also when
    // its pixels would pass the image budget, which every image counts against).
    std::optional<int> load(int index, const char* name);
    // A new image of the size, filled with the transparent colour. The index also when
    // the surface cannot be made or would pass the image budget (the slot then stays
    // empty); nothing out of range or when the table cannot grow.
    std::optional<int> create(int index, int width, int height);
    // Frees a slot; false only out of range.
    bool destroy(int index);
    // Frees a slot; when it was the render target, drawing falls back to the screen.
    void release(int index);
    // Frees every image in index order and the table.
    void releaseAll();

    // Pixel (x, y) of a loaded image, read or (with `write`) set to `colour`. Not done
    // when the image is not loaded or the point lies outside it.
    struct Pixel {
        bool done = false;
        uint16_t value = 0;
    };
    Pixel pixel(int index, int x, int y, bool write, uint16_t colour);
    // Sets a loaded image's colour key; false when not loaded.
    bool colorMask(int index, uint16_t colour);
    // Draws to the screen (`toScreen`) or to a loaded image from now on; false when the
    // image is not loaded or no frame runs.
    bool renderTarget(bool toScreen, int index);
    // A loaded image's width or height, else 0 after its pair.
    int width(int index) const;
    int height(int index) const;

  private:
    void fillNew(Surface& image) const;

    ImageTable table_;
    uint16_t transparentColour_;
    ScriptScreen& screen_;
    int renderTargetIndex_ = -1;
};
