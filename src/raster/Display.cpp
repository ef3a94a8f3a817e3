// Render-target switching and clip-rectangle bookkeeping of the display.
#include "raster/Display.h"

#include <algorithm>
#include <cstring>

std::unique_ptr<Display> Display::create(int width, int height) {
    auto backBuffer = Surface::create(width, height);
    if (!backBuffer) return nullptr;
    // The screen starts black: a screenshot taken before any frame shows no stale memory.
    std::memset(backBuffer->bytes(), 0,
                static_cast<size_t>(backBuffer->stride) * backBuffer->height);
    auto display = std::unique_ptr<Display>(new Display());
    display->backBuffer_ = std::move(backBuffer);
    // Must follow the move above: null selects backBuffer_, whose size then becomes the clip.
    display->setRenderTarget(nullptr);
    return display;
}

Surface* Display::setRenderTarget(Surface* target) {
    Surface* previous = state_.target;
    state_.target = target ? target : backBuffer_.get();
    // The old clip may reach beyond a smaller new target, so it is never carried over.
    resetClip();
    return previous;
}

void Display::resetClip() {
    state_.clip = Rect{0, 0, state_.target->width, state_.target->height};
}

// A clip wholly outside is stored inverted, not normalised: left 700 on a target 640 wide gives
// right 640, which Rect::empty() reports as empty.
void Display::setClip(const Rect& clip) {
    Rect r;
    r.left = std::max(clip.left, 0);
    r.top = std::max(clip.top, 0);
    r.right = std::min(clip.right, state_.target->width);
    r.bottom = std::min(clip.bottom, state_.target->height);
    state_.clip = r;
}

void Display::setBlending(uint8_t alpha) {
    state_.alpha = alpha;
    // A hook left installed would replace blending, and the new alpha would have no effect.
    state_.shader = nullptr;
}
