// The browser window: input queued by the page's handlers, frames drawn into the
// page's canvas as RGBA, each channel widened by bit replication.
#include "platform/web/WebWindow.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "common/Colour.h"
#include "raster/Surface.h"

void WebWindow::stylus(Stylus what, int x, int y) {
    // Only a stylus put down moves or lifts, and it never leaves the screen.
    if ((what == Stylus::Down) == stylusDown_ && what != Stylus::Move) return;
    if (what == Stylus::Move && !stylusDown_) return;
    InputEvent ev;
    ev.x = std::clamp(x, 0, std::max(0, width_ - 1));
    ev.y = std::clamp(y, 0, std::max(0, height_ - 1));
    switch (what) {
        case Stylus::Down:
            ev.kind = InputEvent::Kind::StylusDown;
            stylusDown_ = true;
            break;
        case Stylus::Move:
            ev.kind = InputEvent::Kind::StylusMove;
            break;
        case Stylus::Up:
            ev.kind = InputEvent::Kind::StylusUp;
            stylusDown_ = false;
            break;
    }
    pending_.push_back(ev);
}

void WebWindow::key(bool down, int code) {
    if (code == 0) return;
    InputEvent ev;
    ev.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    ev.key = code;
    pending_.push_back(ev);
}

void WebWindow::close() {
    pending_.push_back(InputEvent{});
}

bool WebWindow::create(const std::string& title, int width, int height) {
    width_ = width;
    height_ = height;
    rgba_.assign(
        static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4,
        255);
    created_ = true;
    EM_ASM(
        {
            if (Module.zemPage) Module.zemPage.openCanvas($0, $1, UTF8ToString($2));
        },
        width, height, title.c_str());
    return true;
}

void WebWindow::pollEvents(const std::function<void(const InputEvent&)>& deliver) {
    // A close delivered here destroys the window: the rest of the queue goes with it.
    while (created_ && !pending_.empty()) {
        const InputEvent ev = pending_.front();
        pending_.pop_front();
        deliver(ev);
    }
}

void WebWindow::present(const Surface& backBuffer) {
    if (!created_ || backBuffer.width != width_ || backBuffer.height != height_) return;
    // Why the game could not start stands in the page, readable beside the picture.
    if (overlayText() != shownOverlay_) {
        shownOverlay_ = overlayText();
        EM_ASM(
            {
                if (Module.zemPage) Module.zemPage.message(UTF8ToString($0));
            },
            shownOverlay_.c_str());
    }
    showNote();
    // A test run shows only its end, from the screenshot, as the headless runtime does.
    if (!drawEachFrame_) return;
    toRgba(backBuffer.row(0), backBuffer.stride / 2);
    draw();
}

void WebWindow::showNote() {
    // The note stands below the canvas, faded as the window would fade it.
    const int strength = noteStrength();
    if (strength == shownNoteStrength_ && noteText() == shownNoteText_ &&
        noteTail() == shownNoteTail_)
        return;
    try {
        shownNoteText_ = noteText();
        shownNoteTail_ = noteTail();
    } catch (const std::bad_alloc&) {
        return;  // Shown at a later frame, when there is memory for it.
    }
    shownNoteStrength_ = strength;
    EM_ASM(
        {
            if (Module.zemPage) Module.zemPage.note(UTF8ToString($0), UTF8ToString($1), $2 / 256);
        },
        shownNoteText_.c_str(), shownNoteTail_.c_str(), strength);
}

void WebWindow::toRgba(const uint16_t* pixels, int rowPixels) {
    // One 32-bit store per pixel: red, green, blue and an opaque alpha in memory
    // order (WebAssembly is little-endian).
    uint8_t* out = rgba_.data();
    for (int y = 0; y < height_; ++y) {
        const uint16_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(rowPixels);
        for (int x = 0; x < width_; ++x, out += 4) {
            const Rgb8 c = unpackColour(row[x]);
            const uint32_t word =
                c.red | (uint32_t{c.green} << 8) | (uint32_t{c.blue} << 16) | 0xFF000000u;
            std::memcpy(out, &word, 4);
        }
    }
}

void WebWindow::draw() {
    EM_ASM(
        {
            if (Module.zemPage) Module.zemPage.draw($0, $1, $2);
        },
        rgba_.data(), width_, height_);
}

void WebWindow::destroy() {
    if (!created_) return;
    created_ = false;
    pending_.clear();
    EM_ASM({
        if (Module.zemPage) Module.zemPage.closeCanvas();
    });
}
