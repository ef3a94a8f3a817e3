// SDL2 window, renderer and input translation.
#include "framework/SdlWindow.h"

#include <SDL.h>

#include <algorithm>

SdlWindow::~SdlWindow() {
    destroy();
}

// The last parameter is ignored. Each failure returns false; whatever was started by then is
// released by destroy(), either here or from the destructor.
bool SdlWindow::create(const std::string& title, int width, int height, int) {
    width_ = width;
    height_ = height;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Set as soon as the subsystem is up, so that destroy() gives back exactly this one start even
    // when a later step fails.
    videoStarted_ = true;
    int scale = 1;
    SDL_Rect usable;
    // The largest whole scale that fits is taken. For a 320x240 picture on a usable area of
    // 1920x1040 that is min(1904 / 320, 976 / 240) = min(5, 4) = 4, a window of 1280x960. A
    // picture larger than the screen still gets 1.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && width > 0 && height > 0) {
        // Leave room for the window decorations.
        scale = std::max(1, std::min((usable.w - 16) / width, (usable.h - 64) / height));
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width * scale, height * scale, SDL_WINDOW_SHOWN);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        destroy();
        return false;
    }
    // SDL reads this hint when a texture is created, so it has to be set before SDL_CreateTexture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Besides scaling the drawing, the logical size makes SDL report mouse positions in picture
    // pixels, which is why pollEvents does not divide by the window scale.
    SDL_RenderSetLogicalSize(renderer_, width, height);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    if (!texture_) {
        destroy();
        return false;
    }
    return true;
}

// The ranges work because SDL numbers these keys consecutively: SDLK_d gives 'A' + 3 = 68 and
// SDLK_F5 gives 116. Left and right modifiers share a code. 0 means no mapping, and pollEvents
// drops such keys.
int SdlWindow::virtualKey(int key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
    switch (key) {
        case SDLK_UP:
            return 38;
        case SDLK_DOWN:
            return 40;
        case SDLK_LEFT:
            return 37;
        case SDLK_RIGHT:
            return 39;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_SPACE:
            return 32;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 17;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 16;
        case SDLK_LALT:
        case SDLK_RALT:
            return 18;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_HOME:
            return 36;
        case SDLK_END:
            return 35;
        case SDLK_PAGEUP:
            return 33;
        case SDLK_PAGEDOWN:
            return 34;
        case SDLK_INSERT:
            return 45;
        case SDLK_DELETE:
            return 46;
        default:
            return 0;
    }
}

void SdlWindow::pollEvents(const std::function<void(const InputEvent&)>& deliver) {
    // The stylus never leaves the screen: a drag beyond the window gives its edge.
    auto onScreen = [this](InputEvent& ev, int x, int y) {
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow, when the width or height is 0. With a width of 320, x = -5 becomes 0 and x = 400
        // becomes 319.
        ev.x = std::clamp(x, 0, std::max(0, width_ - 1));
        ev.y = std::clamp(y, 0, std::max(0, height_ - 1));
    };
    SDL_Event e;
    // A close delivered here destroys the window: the rest of the queue goes with it.
    while (window_ && SDL_PollEvent(&e)) {
        InputEvent ev;
        switch (e.type) {
            // Closing is only reported; the window stays until the receiver calls destroy().
            case SDL_QUIT:
                ev.kind = InputEvent::Kind::Close;
                deliver(ev);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;  // Held-key repeats are dropped.
                ev.key = virtualKey(e.key.keysym.sym);
                if (ev.key == 0) break;
                ev.kind =
                    e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                deliver(ev);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Only the left button is the stylus, and it is lifted only once put down.
                if (e.button.button != SDL_BUTTON_LEFT ||
                    stylusDown_ == (e.type == SDL_MOUSEBUTTONDOWN))
                    break;
                onScreen(ev, e.button.x, e.button.y);
                stylusDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                ev.kind = stylusDown_ ? InputEvent::Kind::StylusDown : InputEvent::Kind::StylusUp;
                deliver(ev);
                break;
            case SDL_MOUSEMOTION:
                // Movement counts only during a drag, so hovering with the button up delivers
                // nothing.
                if (!stylusDown_) break;
                onScreen(ev, e.motion.x, e.motion.y);
                ev.kind = InputEvent::Kind::StylusMove;
                deliver(ev);
                break;
            default:
                break;
        }
    }
}

// With a null event SDL leaves what arrived in the queue, so the next pollEvents still delivers
// it. The wait ends after 50 ms at the latest.
void SdlWindow::waitEvents() {
    SDL_WaitEventTimeout(nullptr, 50);
}

// Losing the keyboard focus does not count as inactive; being minimised, hidden or destroyed does.
bool SdlWindow::isActive() {
    if (!window_) return false;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    return !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

void SdlWindow::present(const Surface& backBuffer) {
    if (!texture_) return;
    const Surface& shown = pictureToShow(backBuffer);  // With the overlay text, if any.
    // The whole texture is filled, so the shown surface must be at least as large as the size
    // given to create(). The stride lets its rows be longer than the picture.
    SDL_UpdateTexture(texture_, nullptr, shown.bytes(), shown.stride);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Integer scaling can leave borders around the picture, and clearing paints them black on each
    // frame.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

// Released in reverse order of creation, since the texture belongs to the renderer and the
// renderer to the window. The nulled pointers make a second call harmless and are what present,
// isActive and the pollEvents loop test.
void SdlWindow::destroy() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

// Having no parent window, the box can also appear when create() failed. The call returns once the
// box is dismissed.
void SdlWindow::showFatalError(const std::string& title, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}
