// The window's own image as the presenter: bars drawn black when the image is new or the
// window changed, the picture scaled into its place every frame and only that part sent.
#include "platform/sdl/SurfacePresenter.h"

#include <SDL.h>

#include "platform/sdl/WindowScale.h"
#include "raster/WidePicture.h"

namespace {
bool wideFormat(const SDL_Surface* image) {
    const Uint32 format = image->format->format;
    return (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) &&
           image->pitch % 4 == 0;
}
}  // namespace

std::unique_ptr<SurfacePresenter> SurfacePresenter::create(SDL_Window* window) {
    // Without this SDL would back the window image with a renderer of its own, which on
    // most systems is OpenGL: the very cost this presenter is there to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) return nullptr;
    return std::unique_ptr<SurfacePresenter>(new SurfacePresenter(window));
}

SurfacePresenter::~SurfacePresenter() {
    if (converted_) SDL_FreeSurface(converted_);
}

SDL_Surface* SurfacePresenter::drawingImage(SDL_Surface* windowImage, int width, int height) {
    if (wideFormat(windowImage)) return windowImage;
    if (converted_ && (converted_->w != width || converted_->h != height)) {
        SDL_FreeSurface(converted_);
        converted_ = nullptr;
    }
    if (!converted_)
        converted_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    return converted_;
}

void SurfacePresenter::show(const Surface& picture) {
    SDL_Surface* image = SDL_GetWindowSurface(window_);
    if (!image) return;
    const PictureRect place = fitPicture(image->w, image->h, picture.width, picture.height);
    if (place.width <= 0 || place.height <= 0) return;
    // A new window image (after a resize) has undefined contents.
    const bool drawBars =
        !barsDrawn_ || image != shownOn_ || image->w != shownWidth_ || image->h != shownHeight_;
    SDL_Surface* drawn = drawingImage(image, place.width, place.height);
    if (!drawn) return;
    SDL_Rect to = {place.x, place.y, place.width, place.height};
    if (drawBars) SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, 0, 0, 0));
    if (drawn == image) {
        // A window image needs no lock; one that did would be locked for the drawing.
        if (SDL_MUSTLOCK(image) && SDL_LockSurface(image) != 0) return;
        const ptrdiff_t stride = image->pitch / 4;
        uint32_t* origin = static_cast<uint32_t*>(image->pixels) + place.y * stride + place.x;
        drawWidePicture(picture, {origin, stride, place.width, place.height});
        if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
    } else {
        drawWidePicture(picture, {static_cast<uint32_t*>(drawn->pixels), drawn->pitch / 4,
                                  place.width, place.height});
        SDL_BlitSurface(drawn, nullptr, image, &to);
    }
    if (drawBars) {
        SDL_UpdateWindowSurface(window_);
        shownOn_ = image;
        shownWidth_ = image->w;
        shownHeight_ = image->h;
        barsDrawn_ = true;
    } else {
        SDL_UpdateWindowSurfaceRects(window_, &to, 1);
    }
}
