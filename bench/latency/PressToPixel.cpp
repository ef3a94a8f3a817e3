// Press-to-pixel benchmark: how long after a key press its reaction is shown, in frames,
// with the runtime's loop on the system clock. A game turns its screen from black to
// white on each key; a window delivers a key at a random moment and stamps the first
// present whose picture shows it. The loop as built (read input, run the script,
// present, then wait) is measured beside its peer in the same run: the same loop showing
// each picture only once the frame's wait is over (waiting out the frame, then
// presenting). Then the same in a real window (WindowPressToPixel.cpp).
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "LatencyGame.h"
#include "common/Clock.h"
#include "game/RuntimeApp.h"
#include "storage/ExecutableDir.h"
#include "zempack/ArchiveWriter.h"

namespace fs = std::filesystem;

namespace {
constexpr int kKey = 65;

// Presses a key at a random moment between frames and stamps when its picture is shown.
// With `showAfterWait` a picture is shown only when the next step begins, once the wait
// after its frame is over.
class PressingWindow : public Window {
  public:
    PressingWindow(bool showAfterWait, int presses, uint16_t periodMs)
        : showAfterWait_(showAfterWait), presses_(presses), period_(periodMs) {}

    bool create(const std::string&, int, int) override {
        // The first press once the game's script runs.
        pressAt_ = activeClock().nowMs() + 5 * period_;
        return true;
    }
    bool isActive() override { return true; }
    void destroy() override {}
    void pollEvents(const std::function<void(const InputEvent&)>& deliver) override {
        if (pending_) show(pendingWhite_);
        pending_ = false;
        const uint32_t now = activeClock().nowMs();
        if (waiting_ || static_cast<int32_t>(now - pressAt_) < 0) return;
        waiting_ = true;
        pressedAt_ = pressAt_;  // The key went down then; the window sees it now.
        InputEvent press{};
        press.kind = InputEvent::Kind::KeyDown;
        press.key = kKey;
        deliver(press);
        press.kind = InputEvent::Kind::KeyUp;
        deliver(press);
    }
    void present(const Surface& backBuffer) override {
        const bool white = backBuffer.row(0)[0] != 0;
        if (showAfterWait_) {
            pending_ = true;
            pendingWhite_ = white;
        } else {
            show(white);
        }
    }
    bool done() const { return static_cast<int>(latencies.size()) >= presses_; }
    std::vector<double> latencies;  // In frames.

  private:
    void show(bool white) {
        if (!waiting_ || white == shownWhite_) return;
        shownWhite_ = white;
        waiting_ = false;
        latencies.push_back(static_cast<double>(activeClock().nowMs() - pressedAt_) / period_);
        // The next press comes 2 to 3 frames on, at any moment within a frame.
        pressAt_ = activeClock().nowMs() + 2 * period_ + random_() % period_;
    }

    bool showAfterWait_;
    int presses_;
    uint16_t period_;
    std::minstd_rand random_{12345};
    uint32_t pressAt_ = 0;
    uint32_t pressedAt_ = 0;
    bool waiting_ = false;
    bool shownWhite_ = false;
    bool pending_ = false;
    bool pendingWhite_ = false;
};

// Ends the run once the window has seen enough presses.
class PressedGame : public RuntimeApp {
  public:
    explicit PressedGame(PressingWindow& window) : window_(window) {}

  protected:
    void onFrame() override {
        RuntimeApp::onFrame();
        if (window_.done()) endAfterThisFrame();
    }

  private:
    PressingWindow& window_;
};

double meanFrames(int fps, bool showAfterWait, int presses) {
    if (!writeLatencySettings(fps)) return -1;
    PressingWindow window(showAfterWait, presses, static_cast<uint16_t>(1000 / fps));
    PressedGame game(window);
    game.run(window);
    double sum = 0;
    for (double l : window.latencies) sum += l;
    return window.latencies.empty() ? -1 : sum / static_cast<double>(window.latencies.size());
}
}  // namespace

bool writeLatencySettings(int fps) {
    const std::string ini =
        "[startup]\nwindowswidth=8\nwindowsheight=8\nfps=" + std::to_string(fps) + "\n";
    FILE* settings = std::fopen((executableDirectory() + "zem.ini").c_str(), "w");
    if (!settings) return false;
    std::fputs(ini.c_str(), settings);
    return std::fclose(settings) == 0;
}

int main(int argc, char** argv) {
    // --window N: only the real-window half (the bench runs itself so under xvfb-run).
    const bool windowOnly = argc > 1 && std::strcmp(argv[1], "--window") == 0;
    const int presses = argc > 1 + windowOnly ? std::atoi(argv[1 + windowOnly]) : 60;
    std::string pattern = (fs::temp_directory_path() / "zem-latency-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::string folder = pattern + "/";
    std::string error;
    const std::string script(kLatencyGame);
    if (!writeArchive(
            folder + "zem.dat",
            {ArchiveInput{"main.zem", std::vector<uint8_t>(script.begin(), script.end()), false}},
            error)) {
        std::fprintf(stderr, "bench_latency: %s\n", error.c_str());
        return 1;
    }
    setExecutableDirectory(folder);
    if (!windowOnly) {
        std::printf("press to pixel, mean frames over %d presses (system clock, no display)\n",
                    presses);
        std::printf("%6s  %18s  %18s\n", "fps", "present, then wait", "wait, then present");
        for (const int fps : {60, 30}) {
            const double built = meanFrames(fps, false, presses);
            const double peer = meanFrames(fps, true, presses);
            std::printf("%6d  %18.2f  %18.2f\n", fps, built, peer);
        }
        std::fflush(stdout);
    }
    int status = 0;
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        status = windowPressToPixel(presses) ? 0 : 1;
    } else if (!windowOnly) {
        const std::string command = "xvfb-run -a -s '-screen 0 1024x768x24' '" +
                                    fs::read_symlink("/proc/self/exe").string() + "' --window " +
                                    std::to_string(presses);
        if (std::system(command.c_str()) != 0)
            std::printf(
                "no real window measured (no DISPLAY, and xvfb-run failed or is missing)\n");
    }
    fs::remove_all(pattern);
    return status;
}
