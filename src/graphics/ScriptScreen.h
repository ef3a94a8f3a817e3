// The screen the graphics, text and grid functions draw on: the display of the running
// script frame (none outside one, so nothing draws then), the window's display kept to
// drop a freed render target, its size, the blending value scripts read back, and the
// table of angles in radians.
#pragma once

#include <array>
#include <cstdint>

class Display;

class ScriptScreen {
  public:
    // `display` may be null (no window): the size is then 0 by 0.
    explicit ScriptScreen(Display* display);

    // The display while a script frame runs; null otherwise.
    Display* frame() const { return frame_; }
    void setFrame(Display* display) { frame_ = display; }
    // The window's display, in a frame or not; may be null.
    Display* display() const { return display_; }

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    // The value `blending` reports: the last one a script set.
    uint8_t blendingAlpha = 255;

    // A whole angle in degrees reduced to 0 .. 359 (negative angles too), in radians.
    float radians(int degrees) const;

  private:
    Display* frame_ = nullptr;
    Display* display_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::array<float, 360> angles_{};
};
