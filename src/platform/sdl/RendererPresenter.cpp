// SDL's renderer as the window's presenter, and whether what it runs on is a GPU.
#include "platform/sdl/RendererPresenter.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/sdl/WindowScale.h"
#include "raster/Surface.h"

namespace {
// Whether `renderer`, just made, draws on the processor. The OpenGL renderers leave their
// context current when they are made, so its driver can be asked.
bool rendererOnProcessor(SDL_Renderer* renderer);

// OpenGL drivers that rasterise on the processor name themselves in GL_RENDERER.
bool softwareOpenGl() {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    // Without the function or a name the answer is false, so the renderer counts as a GPU.
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const char* text = reinterpret_cast<const char*>(name);
    // Matched as substrings, since drivers add details around the name, as in "llvmpipe (LLVM
    // ...)".
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"})
        if (std::strstr(text, software)) return true;
    return false;
}
// A renderer that cannot be queried counts as the processor, which under the automatic choice
// hands the window to the own scaler.
bool rendererOnProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
    if (!(info.flags & SDL_RENDERER_ACCELERATED) || std::strcmp(info.name, "software") == 0)
        return true;
    // Six characters cover "opengl", "opengles" and "opengles2" alike; other accelerated renderers
    // are taken at their flag and never asked for an OpenGL name.
    return std::strncmp(info.name, "opengl", 6) == 0 && softwareOpenGl();
}
}  // namespace

// Each early return drops the half-made presenter, whose destructor frees what exists so far.
std::unique_ptr<RendererPresenter> RendererPresenter::create(SDL_Window* window, int width,
                                                             int height) {
    std::unique_ptr<RendererPresenter> p(new RendererPresenter);
    p->width_ = width;
    p->height_ = height;
    p->renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (!p->renderer_) p->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!p->renderer_) return nullptr;
    p->onProcessor_ = rendererOnProcessor(p->renderer_);
    // SDL reads this hint when a texture is created, so it has to be set before the next call.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    p->texture_ = SDL_CreateTexture(p->renderer_, SDL_PIXELFORMAT_RGB565,
                                    SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!p->texture_) return nullptr;
    // A new streaming texture has undefined contents, so it is filled once; the pitch is in bytes,
    // two per pixel, 1280 for a width of 640.
    const std::vector<uint16_t> black(static_cast<size_t>(width) * height, 0);
    SDL_UpdateTexture(p->texture_, nullptr, black.data(), width * 2);
    return p;
}

// The texture goes first, because destroying the renderer frees its textures as well.
RendererPresenter::~RendererPresenter() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

void RendererPresenter::show(const Surface& picture) {
    SDL_UpdateTexture(texture_, nullptr, picture.bytes(), picture.stride);
    int w = 0, h = 0;
    // Asked anew for every frame, so a resize needs no bookkeeping here.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const PictureRect place = fitPicture(w, h, width_, height_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Clearing the whole output is what paints the bars around the picture.
    SDL_RenderClear(renderer_);
    const SDL_Rect to = {place.x, place.y, place.width, place.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    SDL_RenderPresent(renderer_);
}

// Does not wait itself: it makes later presents wait for the refresh, and answers false when the
// renderer cannot.
bool RendererPresenter::waitForRefresh() {
    return SDL_RenderSetVSync(renderer_, 1) == 0;
}
