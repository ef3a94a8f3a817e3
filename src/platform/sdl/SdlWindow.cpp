// SDL2 window, renderer, letterboxing, window keys and input translation.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "common/StopRequest.h"
#include "common/UserMessage.h"
#include "input/KeyTable.h"
#include "platform/sdl/ScreenshotFile.h"
#include "platform/sdl/WindowIcon.h"
#include "platform/sdl/WindowScale.h"

namespace {
void setIcon(SDL_Window* window) {
    auto icon = drawWindowIcon(64);
    if (!icon) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon->bytes(), icon->width, icon->height, 16, icon->stride, SDL_PIXELFORMAT_RGB565);
    if (!surface) return;
    SDL_SetColorKey(surface, SDL_TRUE, 0);  // The tile's black corners are see-through.
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}
}  // namespace

SdlWindow::SdlWindow(SdlWindowOptions options) : options_(std::move(options)) {}

SdlWindow::~SdlWindow() {
    destroy();
}

bool SdlWindow::fail() {
    // Taken before the clean-up, whose calls may set errors of their own.
    const char* reason = SDL_GetError();
    failure_ = reason ? reason : "";
    destroy();
    return false;
}

bool SdlWindow::create(const std::string& title, int width, int height) {
    width_ = width;
    height_ = height;
    failure_.clear();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail();
    videoStarted_ = true;
    // Gamepads are welcome but not needed: without them the window still plays.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    int scale = options_.scale;
    SDL_Rect usable;
    if (scale < 1 && SDL_GetDisplayUsableBounds(0, &usable) == 0 && width > 0 && height > 0) {
        // Leave room for the window decorations.
        scale = std::max(1, std::min((usable.w - 16) / width, (usable.h - 64) / height));
    }
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               scaledSide(width, scale), scaledSide(height, scale), flags);
    if (!window_) return fail();
    setIcon(window_);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    shown_ = Surface::create(width, height);
    if (!texture_) return fail();
    if (!shown_) {
        SDL_SetError("out of memory");
        return fail();
    }
    std::memset(shown_->bytes(), 0, shown_->byteSize());
    SDL_UpdateTexture(texture_, nullptr, shown_->bytes(), shown_->stride);
    quitPosted_ = false;
    SDL_AddEventWatch(watchEvent, this);
    return true;
}

int SdlWindow::watchEvent(void* window, SDL_Event* event) {
    if (event->type == SDL_QUIT) static_cast<SdlWindow*>(window)->quitPosted_ = true;
    return 0;
}

void SdlWindow::pumpWhileBusy() {
    if (!window_) return;
    SDL_PumpEvents();
    if (quitPosted_) requestStop(StopReason::WindowClosed);
}

bool SdlWindow::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::setFullscreen(bool fullscreen) {
    if (window_) SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::mapToPicture(InputEvent& ev, int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    windowToPicture(fitPicture(w, h, width_, height_), width_, height_, x, y, ev.x, ev.y);
}

void SdlWindow::takeScreenshot() {
    const std::string path = saveScreenshot(options_.screenshotFolder, *shown_);
    if (path.empty())
        tellUser("cannot write a screenshot into %s", options_.screenshotFolder.c_str());
    else
        tellUser("screenshot saved to %s", path.c_str());
}

void SdlWindow::handleKey(bool down, int sym, int modifiers,
                          const std::function<void(const InputEvent&)>& deliver) {
    // A window key is taken on its press; its release is dropped with it.
    if (!down) {
        if (auto it = swallowed_.find(sym); it != swallowed_.end()) {
            swallowed_.erase(it);
            return;
        }
    } else {
        const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
        const bool screenshot =
            sym == SDLK_PRINTSCREEN || (options_.f12Screenshots && sym == SDLK_F12);
        if ((enter && (modifiers & KMOD_ALT)) || screenshot) {
            swallowed_.insert(sym);
            if (screenshot)
                takeScreenshot();
            else
                setFullscreen(!isFullscreen());
            return;
        }
    }
    InputEvent ev;
    ev.key = virtualKeyFor(sym);
    if (ev.key == 0) return;
    ev.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    deliver(ev);
}

void SdlWindow::pollEvents(const std::function<void(const InputEvent&)>& deliver) {
    SDL_Event e;
    // A close delivered here destroys the window: the rest of the queue goes with it.
    while (window_ && SDL_PollEvent(&e)) {
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                quitPosted_ = false;
                ev.kind = InputEvent::Kind::Close;
                deliver(ev);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat) break;  // Held-key repeats are dropped.
                handleKey(e.type == SDL_KEYDOWN, e.key.keysym.sym, e.key.keysym.mod, deliver);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Only the left button is the stylus, and it is lifted only once put down.
                if (e.button.button != SDL_BUTTON_LEFT ||
                    stylusDown_ == (e.type == SDL_MOUSEBUTTONDOWN))
                    break;
                mapToPicture(ev, e.button.x, e.button.y);
                stylusDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                ev.kind = stylusDown_ ? InputEvent::Kind::StylusDown : InputEvent::Kind::StylusUp;
                deliver(ev);
                break;
            case SDL_MOUSEMOTION:
                if (!stylusDown_) break;
                mapToPicture(ev, e.motion.x, e.motion.y);
                ev.kind = InputEvent::Kind::StylusMove;
                deliver(ev);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    if (pads_.count(id))
                        SDL_GameControllerClose(pad);  // Already open: SDL keeps a count.
                    else
                        pads_[id] = pad;
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                    SDL_GameControllerClose(it->second);
                    pads_.erase(it);
                    padKeys_.removed(e.cdevice.which, deliver);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                padKeys_.button(e.cbutton.which, e.cbutton.button,
                                e.type == SDL_CONTROLLERBUTTONDOWN, deliver);
                break;
            case SDL_CONTROLLERAXISMOTION:
                padKeys_.axis(e.caxis.which, e.caxis.axis, e.caxis.value, deliver);
                break;
            default:
                break;
        }
    }
}

void SdlWindow::waitEvents() {
    SDL_WaitEventTimeout(nullptr, 50);
}

bool SdlWindow::isActive() {
    if (!window_) return false;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    return !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

void SdlWindow::present(const Surface& backBuffer) {
    if (!texture_) return;
    if (backBuffer.width == shown_->width && backBuffer.height == shown_->height)
        std::memcpy(shown_->bytes(), backBuffer.bytes(), shown_->byteSize());
    const Surface& shown = pictureToShow(backBuffer);  // With the overlay text, if any.
    SDL_UpdateTexture(texture_, nullptr, shown.bytes(), shown.stride);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const PictureRect place = fitPicture(w, h, width_, height_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect to = {place.x, place.y, place.width, place.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    SDL_RenderPresent(renderer_);
}

void SdlWindow::destroy() {
    if (window_) SDL_DelEventWatch(watchEvent, this);
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    padsStarted_ = false;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}
