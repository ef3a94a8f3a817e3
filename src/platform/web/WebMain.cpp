// The browser entry points. The page fetches the game's files into /game, then starts
// a run here and calls `zem_web_tick` from its animation callback; every tick steps
// the same message loop as the native runtime, once the step it last ran says so.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <string>

#include "common/Clock.h"
#include "common/LogConsole.h"
#include "common/LogSink.h"
#include "common/UserMessage.h"
#include "game/GameRun.h"
#include "platform/web/WebKeys.h"
#include "platform/web/WebPlatform.h"
#include "storage/ExecutableDir.h"

namespace {
// One run of a game in the page.
struct WebRun {
    explicit WebRun(bool testMode) : testMode(testMode), platform(testMode) {}
    bool testMode;
    WebPlatform platform;
    std::unique_ptr<GameRun> game;
    int exitCode = -1;   // -1 while running.
    uint32_t dueMs = 0;  // When the next step is due, on the active clock.
};

WebRun* run = nullptr;

void end(int status) {
    if (run->exitCode < 0) run->exitCode = status;
    run->game.reset();
    finishLogConsole();
    finishUserMessages();
    EM_ASM(
        {
            if (Module.zemPage) Module.zemPage.ended($0);
        },
        run->exitCode);
}
}  // namespace

int main() {
    return 0;
}

extern "C" {
// Starts the game in /game. Test mode (frames > 0) runs on the runtime's own clock
// with the events file and screenshot path given (either may be empty), exactly as a
// headless native run; log != 0 sends the log lines to the page. `gameName` is the
// game folder's name for the title (/game is only where the page put its files).
// Returns 0, or the exit code of a start that failed.
EMSCRIPTEN_KEEPALIVE int zem_web_start(int frames, const char* eventsPath,
                                       const char* screenshotPath, int log, const char* gameName) {
    if (run) return 1;
    run = new WebRun(frames > 0);
    setExecutableDirectory("/game");
    RunRequest request;
    std::string error;
    if (eventsPath && *eventsPath && !request.events.load(eventsPath, error)) {
        run->exitCode = tellFailure(ExitCode::BadRequest, "%s", error.c_str());
        return run->exitCode;
    }
    if (log) {
        // The console lines go to stderr exactly as `--log` prints them; the page also
        // gets every line as logged.
        installLogConsole(false);
        setLogSink([](std::string_view line) {
            const std::string text(line);
            EM_ASM(
                {
                    if (Module.zemPage) Module.zemPage.log(UTF8ToString($0));
                },
                text.c_str());
        });
    }
    if (run->testMode) run->platform.webWindow().setDrawEachFrame(false);
    request.options.gameName = gameName ? gameName : "";
    request.frames = frames > 0 ? static_cast<unsigned>(frames) : 0;
    if (screenshotPath && *screenshotPath) request.screenshotPath = screenshotPath;
    run->game = std::make_unique<GameRun>(run->platform, std::move(request));
    if (const int status = run->game->prepare()) {
        end(status);
        return status;
    }
    RuntimeApp& app = run->game->app();
    // Frames come from the page's animation callbacks, at the display's rate.
    app.setCatchUp(!run->testMode);
    const int code = app.start(run->platform.window());
    run->dueMs = millisecondClock();
    if (code != 0) {
        end(code);
        return code;
    }
    return 0;
}

// One animation callback: steps the loop when the last step's next one is due (test
// mode: at once, the runtime's own clock moving on to when it is due). Returns 1 while
// the game runs, 0 once it has ended.
EMSCRIPTEN_KEEPALIVE int zem_web_tick() {
    if (!run || !run->game) return 0;
    if (run->testMode)
        run->platform.waitUntil(run->dueMs);
    else if (static_cast<int32_t>(millisecondClock() - run->dueMs) < 0)
        return 1;
    RuntimeApp& app = run->game->app();
    if (const StepResult next = app.step()) {
        run->dueMs = next.dueMs;
        return 1;
    }
    end(run->game->finish(app.finish()));
    return 0;
}

// Test mode: steps until the frame limit or a shutdown; returns the exit code.
EMSCRIPTEN_KEEPALIVE int zem_web_run_to_end() {
    while (zem_web_tick()) {
    }
    return run ? run->exitCode : -1;
}

EMSCRIPTEN_KEEPALIVE int zem_web_exit_code() {
    return run ? run->exitCode : -1;
}

// kind: 0 down, 1 move, 2 up; x, y in back-buffer pixels.
EMSCRIPTEN_KEEPALIVE void zem_web_stylus(int kind, int x, int y) {
    if (run && kind >= 0 && kind <= 2)
        run->platform.webWindow().stylus(static_cast<WebWindow::Stylus>(kind), x, y);
}

// code: the browser's physical key name (KeyboardEvent.code).
EMSCRIPTEN_KEEPALIVE int zem_web_key(int down, const char* code) {
    const int vk = webVirtualKey(code ? code : "");
    if (run) run->platform.webWindow().key(down != 0, vk);
    return vk;
}

EMSCRIPTEN_KEEPALIVE void zem_web_visible(int visible) {
    if (run) run->platform.webWindow().setVisible(visible != 0);
}

EMSCRIPTEN_KEEPALIVE void zem_web_close() {
    if (run) run->platform.webWindow().close();
}

// The output format: frequency, channels and bits (all 0 while the sound is closed).
EMSCRIPTEN_KEEPALIVE int zem_web_audio(int what) {
    if (!run || !run->game || !run->game->app().soundSystem().isOpen()) return 0;
    const OutputFormat& f = run->game->app().soundSystem().mixer().format();
    return what == 0 ? f.layout.frequency : what == 1 ? f.layout.channels : f.bits;
}

EMSCRIPTEN_KEEPALIVE void zem_web_mix(uint8_t* out, int bytes) {
    if (!run || !run->game || bytes <= 0) return;
    run->game->app().soundSystem().mixOut(out, static_cast<size_t>(bytes));
}
}
