// How the SDL window puts a picture on screen: through SDL's renderer (a GPU, or the
// system's OpenGL in whatever form), or drawn by the runtime's own scaler straight into
// the window's image. Both letterbox the picture where fitPicture() places it and show
// the same pixels; the window chooses one at creation (PresentChoice.h).
#pragma once

struct Surface;

class WindowPresenter {
  public:
    virtual ~WindowPresenter() = default;
    // Shows `picture` letterboxed in the window, black around it.
    virtual void show(const Surface& picture) = 0;
    // The window was resized, shown or uncovered: the next show draws the bars again too.
    virtual void windowChanged() {}
    // Makes each show wait for the display's refresh; false where that cannot be done.
    virtual bool waitForRefresh() { return false; }
    // Whether the pixels are made without a GPU (SDL's software renderer, or OpenGL
    // run on the processor).
    virtual bool drawsOnProcessor() const { return true; }
};
