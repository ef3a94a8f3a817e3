// SDL2 window, its presenter and refresh pacing, window keys, input translation and the
// wait for input between frames.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "common/Clock.h"
#include "common/StopRequest.h"
#include "common/UserMessage.h"
#include "input/KeyTable.h"
#include "platform/sdl/RefreshPacing.h"
#include "platform/sdl/RendererPresenter.h"
#include "platform/sdl/ScreenshotFile.h"
#include "platform/sdl/SurfacePresenter.h"
#include "platform/sdl/WindowIcon.h"
#include "platform/sdl/WindowScale.h"

namespace {
// Any failure here just leaves the window without this icon.
void setIcon(SDL_Window* window) {
    auto icon = drawWindowIcon(64);
    if (!icon) return;
    // The surface borrows the icon's pixels instead of copying them, so `icon` must live until the
    // surface is freed.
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
    // Copied into a string of our own, since SDL's text lives in a buffer that later calls
    // overwrite.
    failure_ = reason ? reason : "";
    destroy();
    return false;
}

// Builds in dependency order: video, window, presenter, then the screenshot copy. Every failing
// step leaves through fail(), so a false answer means nothing is left half open.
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
    if (!startPresenter(width, height)) return fail();
    shown_ = Surface::create(width, height);
    if (!shown_) {
        // This failure is not SDL's own, so its text is set by hand for fail() to pick up.
        SDL_SetError("out of memory");
        return fail();
    }
    // A screenshot taken before the first present shows black instead of stray memory.
    std::memset(shown_->bytes(), 0, shown_->byteSize());
    pacedPeriodMs_ = 0;
    // Elsewhere SDL's wait for events is a poll every millisecond.
    const char* driver = SDL_GetCurrentVideoDriver();
    earlyWake_ = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
    // Cleared before the watch is added, so a quit left over from an earlier window does not count
    // against this one.
    quitPosted_ = false;
    SDL_AddEventWatch(watchEvent, this);
    return true;
}

// The path is settled in a local copy; options_.present keeps what the player asked for, which the
// fallback below has to know.
bool SdlWindow::startPresenter(int width, int height) {
    PresentPath path = options_.present;
    if (path == PresentPath::kAuto)
        path = rendererSurelyOnProcessor() ? PresentPath::kSoftware : PresentPath::kGpu;
    if (path == PresentPath::kGpu) {
        presenter_ = RendererPresenter::create(window_, width, height);
        // A renderer that cannot be made at all fails the window, under the automatic choice too;
        // only one that was made and draws on the processor leads to the own scaler.
        if (!presenter_) return false;
        // A renderer that turns out to draw on the processor gives way to the own scaler,
        // unless it was asked for by name.
        if (options_.present == PresentPath::kAuto && presenter_->drawsOnProcessor()) {
            // The renderer must be gone before the window's surface is requested: SDL does not
            // allow both on one window.
            presenter_.reset();
            path = PresentPath::kSoftware;
        }
    }
    if (path == PresentPath::kSoftware) presenter_ = SurfacePresenter::create(window_);
    softwarePresent_ = path == PresentPath::kSoftware;
    return presenter_ != nullptr;
}

// Turns pacing off first, so every early return leaves the frame wait at its plain due time.
void SdlWindow::frameRateSet(double framesPerSecond) {
    pacedPeriodMs_ = 0;
    if (!options_.vsync || !presenter_ || framesPerSecond <= 0) return;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // A refresh of 0 stands for unknown, and refreshPacingRefusal turns it into a message.
    if (softwarePresent_ || display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        mode.refresh_rate = 0;
    std::string refusal =
        refreshPacingRefusal(mode.refresh_rate, framesPerSecond, softwarePresent_);
    // Asked last, because a successful call already switches the waiting on.
    if (refusal.empty() && !presenter_->waitForRefresh())
        refusal = "--vsync is ignored: the renderer cannot wait for the display's refresh";
    if (!refusal.empty()) {
        tellUser("%s", refusal.c_str());
        return;
    }
    // Rounded down to whole milliseconds: 60 frames a second give 16, 30 give 33. A rate above
    // 1000 gives 0, which means not paced.
    pacedPeriodMs_ = static_cast<uint32_t>(1000.0 / framesPerSecond);
}

// With a period of 33 ms a frame due at 1000 ends its wait at 997; with 16 ms it ends at 999.
uint32_t SdlWindow::frameWaitEnd(uint32_t dueMs) const {
    return pacedPeriodMs_ == 0 ? dueMs : pacedWaitEnd(dueMs, pacedPeriodMs_);
}

// False means no event came, not that the time has passed: the caller must sleep out the rest
// itself, as SdlPlatform::waitForInput does.
bool SdlWindow::waitForInput(uint32_t dueMs) {
    // With a joystick attached SDL's wait polls every millisecond.
    if (!window_ || !earlyWake_ || SDL_NumJoysticks() > 0) return false;
    // The signed difference survives the wrap of the 32-bit clock: due at 5 with the clock at
    // 0xFFFFFFFE leaves 7 ms, and a time already past comes out negative.
    const int32_t left = static_cast<int32_t>(dueMs - activeClock().nowMs());
    if (left <= 0) return false;
    // With a null event SDL leaves what arrived in the queue, for pollEvents to read.
    return SDL_WaitEventTimeout(nullptr, left) == 1;
}

// SDL calls this as an event is posted, possibly from another thread, so it does no more than set
// the atomic flag. SDL ignores the result of a watch.
int SdlWindow::watchEvent(void* window, SDL_Event* event) {
    if (event->type == SDL_QUIT) static_cast<SdlWindow*>(window)->quitPosted_ = true;
    return 0;
}

// Pumping gathers events without removing them, so input that arrives during long work stays
// queued for pollEvents. Only a quit takes effect at once, as a stop request.
void SdlWindow::pumpWhileBusy() {
    if (!window_) return;
    SDL_PumpEvents();
    if (quitPosted_) requestStop(StopReason::WindowClosed);
}

bool SdlWindow::isFullscreen() const {
    // SDL's desktop fullscreen value includes the plain fullscreen bit, so either kind of
    // fullscreen answers true.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::setFullscreen(bool fullscreen) {
    if (window_) SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::mapToPicture(InputEvent& ev, int x, int y) const {
    int w = 0, h = 0;
    // Mouse positions come in window coordinates, so the picture is fitted into the window's size
    // here, not into the renderer's output size in pixels.
    SDL_GetWindowSize(window_, &w, &h);
    windowToPicture(fitPicture(w, h, width_, height_), width_, height_, x, y, ev.x, ev.y);
}

void SdlWindow::takeScreenshot() {
    // Saves the back buffer's copy, which present() takes before the overlay text is added, so
    // that text is not in the file.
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
        // Looked up by key alone, not by modifiers: when Alt is let go before Enter, Enter's
        // release no longer carries Alt but must still be dropped.
        if (auto it = swallowed_.find(sym); it != swallowed_.end()) {
            swallowed_.erase(it);
            return;
        }
    } else {
        const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
        const bool screenshot =
            sym == SDLK_PRINTSCREEN || (options_.f12Screenshots && sym == SDLK_F12);
        // Enter without Alt is an ordinary key and goes on to the game.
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
    // Keys without a virtual-key code are not delivered.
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
            case SDL_WINDOWEVENT:
                // Every window event is passed on, whatever its kind, so the presenter can redraw
                // what a resize or uncovering spoiled.
                if (presenter_) presenter_->windowChanged();
                break;
            case SDL_QUIT:
                // Cleared before the delivery: the game is being told now, so a pumpWhileBusy()
                // during its handling does not also request a stop.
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
                // Movement counts only while the stylus is down; a hovering mouse sends nothing.
                if (!stylusDown_) break;
                mapToPicture(ev, e.motion.x, e.motion.y);
                ev.kind = InputEvent::Kind::StylusMove;
                deliver(ev);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // Here `which` is a device index, while the removal and input events carry the
                // instance id. The map is therefore keyed by the id asked from the opened pad.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    if (pads_.count(id))
                        SDL_GameControllerClose(pad);  // Already open: SDL keeps a count.
                    else
                        pads_[id] = pad;
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // A pad that was never opened here has no entry, and its removal is ignored.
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
    // Returns after 50 ms at the latest, and an event that ends the wait stays in the queue.
    SDL_WaitEventTimeout(nullptr, 50);
}

bool SdlWindow::isActive() {
    if (!window_) return false;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    return !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

void SdlWindow::present(const Surface& backBuffer) {
    // The sizes must match because the copy below takes its length from shown_. After destroy()
    // the presenter is null, so a late frame is dropped.
    if (!presenter_ || backBuffer.width != shown_->width || backBuffer.height != shown_->height)
        return;
    std::memcpy(shown_->bytes(), backBuffer.bytes(), shown_->byteSize());
    presenter_->show(pictureToShow(backBuffer));  // With the overlay text, if any.
}

// Undoes create() in reverse and may run on a half-made window or twice, since each step is
// guarded and its mark cleared. The watch goes first, as it holds a pointer to this object.
void SdlWindow::destroy() {
    if (window_) SDL_DelEventWatch(watchEvent, this);
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    // The presenter draws into the window, so it has to go before the window does.
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // SDL counts the starts of each subsystem, so the flags allow one quit for each successful
    // start.
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    padsStarted_ = false;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}
