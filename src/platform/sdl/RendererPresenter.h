// Presenting through SDL's renderer: the picture uploaded into a streaming RGB565
// texture and copied letterboxed with nearest sampling. It is the way on a GPU, and the
// only one that can wait for the display's refresh.
#pragma once

#include <memory>

#include "platform/sdl/WindowPresenter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class RendererPresenter : public WindowPresenter {
  public:
    // The renderer SDL finds best for `window` (its software renderer when no other can be
    // made) with a black picture of width × height; null with SDL's error set when none
    // can be made.
    static std::unique_ptr<RendererPresenter> create(SDL_Window* window, int width, int height);
    ~RendererPresenter() override;
    RendererPresenter(const RendererPresenter&) = delete;
    RendererPresenter& operator=(const RendererPresenter&) = delete;

    void show(const Surface& picture) override;
    bool waitForRefresh() override;
    bool drawsOnProcessor() const override { return onProcessor_; }

  private:
    RendererPresenter() = default;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool onProcessor_ = true;
};
