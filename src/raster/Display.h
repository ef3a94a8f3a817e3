// The display: the back buffer the game draws into, the current render target and the
// drawing state (clip rectangle, blending, per-pixel hook) shared by all drawing.
#pragma once

#include <memory>

#include "raster/DrawState.h"
#include "raster/Surface.h"

class Display {
  public:
    // A display with a black back buffer; null when the back buffer cannot be created.
    static std::unique_ptr<Display> create(int width, int height);

    int width() const { return backBuffer_->width; }
    int height() const { return backBuffer_->height; }
    Surface& backBuffer() { return *backBuffer_; }
    const Surface& backBuffer() const { return *backBuffer_; }

    Surface* renderTarget() const { return state_.target; }
    // Makes `target` the render target (null means the back buffer) and resets the clip
    // rectangle to the whole new target. Returns the previous target.
    Surface* setRenderTarget(Surface* target);
    // The start of every frame: the back buffer becomes the render target.
    void beginFrame() { setRenderTarget(nullptr); }

    const Rect& clip() const { return state_.clip; }
    // Stores the intersection of `clip` with the whole render target.
    void setClip(const Rect& clip);
    void resetClip();

    uint8_t blending() const { return state_.alpha; }
    // Sets the blending alpha and removes any per-pixel hook (plain drawing again).
    void setBlending(uint8_t alpha);

    const DrawState& state() const { return state_; }

  private:
    std::unique_ptr<Surface> backBuffer_;
    DrawState state_;
};
