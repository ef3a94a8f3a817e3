// Press to pixel in a real window: the runtime's own loop on the SDL platform (its wait
// that ends for input, its presenter), the keys sent to the window through the X server
// by a thread on a connection of its own at random moments, and each reaction stamped
// when the present that shows it returns (the pixels handed to the X server). The peer
// is the same loop showing each picture only once the frame's wait is over.
#include <cstdio>
#include <cstring>
#include <vector>

#include "LatencyGame.h"
#include "XKeySender.h"
#include "common/Clock.h"
#include "game/GameRun.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

// The SDL window, its presents stamped and with `showAfterWait` held back until the
// window is next read (once the frame's wait is over).
class StampedWindow : public Window {
  public:
    StampedWindow(Window& inner, bool showAfterWait) : inner_(inner), afterWait_(showAfterWait) {}
    bool create(const std::string& title, int width, int height) override {
        if (!inner_.create(title, width, height)) return false;
        held_ = Surface::create(width, height);
        if (onCreated) onCreated();
        return held_ != nullptr;
    }
    void pollEvents(const std::function<void(const InputEvent&)>& deliver) override {
        if (holding_) show(*held_);
        holding_ = false;
        inner_.pollEvents(deliver);
    }
    void waitEvents() override { inner_.waitEvents(); }
    void pumpWhileBusy() override { inner_.pumpWhileBusy(); }
    bool isActive() override { return inner_.isActive(); }
    void frameRateSet(double fps) override { inner_.frameRateSet(fps); }
    void present(const Surface& backBuffer) override {
        if (!afterWait_) return show(backBuffer);
        std::memcpy(held_->bytes(), backBuffer.bytes(), held_->byteSize());
        holding_ = true;
    }
    void destroy() override { inner_.destroy(); }

    std::function<void()> onCreated;
    // Called with whether the picture shown is white, once it has been handed on.
    std::function<void(bool)> onShown;

  private:
    void show(const Surface& picture) {
        inner_.present(picture);
        if (onShown) onShown(picture.row(0)[0] != 0);
    }
    Window& inner_;
    bool afterWait_;
    std::unique_ptr<Surface> held_;
    bool holding_ = false;
};

class StampedPlatform : public SdlPlatform {
  public:
    explicit StampedPlatform(bool showAfterWait)
        : SdlPlatform(SdlWindowOptions{}), stamped_(SdlPlatform::window(), showAfterWait) {}
    Window& window() override { return stamped_; }
    StampedWindow& stamped() { return stamped_; }

  private:
    StampedWindow stamped_;
};

}  // namespace

namespace {
double meanFrames(int fps, bool showAfterWait, int presses, bool& failed) {
    failed = true;
    if (!writeLatencySettings(fps)) return -1;
    const int period = 1000 / fps;
    XKeySender sender(presses, period);
    StampedPlatform platform(showAfterWait);
    bool started = false;
    platform.stamped().onCreated = [&] { started = sender.start(); };
    platform.stamped().onShown = [&](bool white) { sender.shown(white); };
    RunRequest request;
    // Each press takes at most 3.5 frames to be sent and shown; then the game idles.
    request.frames = static_cast<unsigned>(presses * 4 + 20);
    runGame(platform, std::move(request));
    const std::vector<double> latencies = sender.latencies();
    failed = !started || sender.failed() || latencies.empty();
    double sum = 0;
    for (double l : latencies) sum += l;
    return latencies.empty() ? -1 : sum / static_cast<double>(latencies.size());
}
}  // namespace

bool windowPressToPixel(int presses) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // Only the picture is measured.
    std::printf(
        "press to pixel in a real SDL window (DISPLAY=%s, keys through the X server), "
        "mean frames over %d presses\n",
        std::getenv("DISPLAY"), presses);
    std::printf("%6s  %18s  %18s\n", "fps", "present, then wait", "wait, then present");
    for (const int fps : {60, 30}) {
        bool builtFailed = false, peerFailed = false;
        const double built = meanFrames(fps, false, presses, builtFailed);
        const double peer = meanFrames(fps, true, presses, peerFailed);
        if (builtFailed || peerFailed) {
            std::printf("%6d  the window did not show the keys sent to it\n", fps);
            return false;
        }
        std::printf("%6d  %18.2f  %18.2f\n", fps, built, peer);
    }
    return true;
}
