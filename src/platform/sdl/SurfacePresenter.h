// Presenting without a GPU: the picture widened and scaled by the present kernels
// straight into the window's own image (SDL's window surface), which SDL hands to the
// window system as it is. No renderer and no OpenGL are made, so the window starts fast
// and a frame costs little more than writing its pixels once.
#pragma once

#include <memory>

#include "platform/sdl/WindowPresenter.h"

struct SDL_Window;
struct SDL_Surface;

class SurfacePresenter : public WindowPresenter {
  public:
    // The presenter for `window`; null with SDL's error set when the window has no image
    // of its own.
    static std::unique_ptr<SurfacePresenter> create(SDL_Window* window);
    ~SurfacePresenter() override;
    SurfacePresenter(const SurfacePresenter&) = delete;
    SurfacePresenter& operator=(const SurfacePresenter&) = delete;

    void show(const Surface& picture) override;
    void windowChanged() override { barsDrawn_ = false; }

  private:
    explicit SurfacePresenter(SDL_Window* window) : window_(window) {}
    // The 32-bit image the picture is drawn into: the window's own when it is 32-bit
    // XRGB or ARGB, else one of the picture's shown size that is then blitted across.
    SDL_Surface* drawingImage(SDL_Surface* windowImage, int width, int height);

    SDL_Window* window_;
    SDL_Surface* shownOn_ = nullptr;    // The window image the bars were drawn on.
    SDL_Surface* converted_ = nullptr;  // For a window image of another format.
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    bool barsDrawn_ = false;
};
