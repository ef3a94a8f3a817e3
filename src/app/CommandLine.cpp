// Command-line parsing and the run it sets up: game folder, clock, window, log.
#include "app/CommandLine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/CommandLineHelp.h"
#include "app/RunWatchdog.h"
#include "common/BuildInfo.h"
#include "common/LogConsole.h"
#include "common/SystemPaths.h"
#include "common/UserMessage.h"
#include "game/GameRun.h"
#include "game/InputRecorder.h"
#include "game/WatchedGame.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/VideoSession.h"
#include "script/ArgumentWarnings.h"
#include "script/LuaMemory.h"
#include "script/ScriptErrors.h"
#include "storage/DataFolder.h"
#include "storage/ExecutableDir.h"

namespace {
// Turns the arguments into a CommandLine, checks the folders and files they name, and then plays
// the game. runZem drives it all: bad arguments or paths end with code 2 before a window or the
// app exists, and only then does runGame build the video session, the app and a headless or SDL
// window. The executable directory, the active clock and the log are process-wide, so they are set
// before the run, and the clock and reporting are wound up after it.
bool parseCount(const std::string& text, unsigned& out) {
    // Nine digits at most, so the largest value, 999999999, fits a 32-bit unsigned and stoul
    // cannot throw.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = static_cast<unsigned>(std::stoul(text));
    return true;
}

// Seconds as a plain decimal number ("10", "0.5"), 0 to a day.
bool parseSeconds(const std::string& text, double& out) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789.") != text.npos)
        return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out) && out <= 86400;
}

bool isDirectory(const std::string& path) {
    return isFolderPath(path);
}

// An output file can only be written when its folder exists.
bool folderExistsFor(const std::string& file) {
    const std::string folder = utf8Text(utf8Path(file).parent_path());
    return isDirectory(folder.empty() ? "." : folder);
}
}  // namespace

bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    bool operandsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Options may come anywhere before a "--"; every word after it is the GAME_DIR,
        // whatever it starts with.
        if (a == "--" && !operandsOnly) {
            operandsOnly = true;
            continue;
        }
        if (operandsOnly && !out.gameDir.empty()) {
            error = "only one GAME_DIR may be given";
            return false;
        }
        if (operandsOnly) {
            out.gameDir = a;
            continue;
        }
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--log" || a == "--log=trace") {
            out.log = true;
            out.logTrace = a == "--log=trace";
        } else if (a == "--frames") {
            std::string n;
            if (!value(n)) return false;
            if (!parseCount(n, out.frames) || out.frames == 0) {
                error = "--frames needs a positive number, not '" + n + "'";
                return false;
            }
        } else if (a == "--events") {
            if (!value(out.eventsPath)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshotPath)) return false;
        } else if (a == "--audio-out") {
            if (!value(out.audioOutPath)) return false;
        } else if (a == "--record") {
            if (!value(out.recordPath)) return false;
        } else if (a == "--watch") {
            if (!value(out.watchDir)) return false;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--scale") {
            std::string n;
            unsigned scale = 0;
            if (!value(n)) return false;
            if (!parseCount(n, scale) || scale == 0 || scale > 64) {
                error = "--scale needs a whole number from 1 to 64, not '" + n + "'";
                return false;
            }
            out.scale = static_cast<int>(scale);
        } else if (a == "--present") {
            std::string path;
            if (!value(path)) return false;
            if (path != "software" && path != "gpu") {
                error = "--present needs software or gpu, not '" + path + "'";
                return false;
            }
            out.present = path == "gpu" ? PresentPath::kGpu : PresentPath::kSoftware;
        } else if (a == "--vsync") {
            out.vsync = true;
        } else if (a == "--screenshot-key") {
            std::string key;
            if (!value(key)) return false;
            if (key != "printscreen" && key != "f12") {
                error = "--screenshot-key needs printscreen or f12, not '" + key + "'";
                return false;
            }
            out.f12Screenshots = key == "f12";
        } else if (a == "--unsafe-lua") {
            out.unsafeLua = true;
        } else if (a == "--no-network") {
            out.noNetwork = true;
        } else if (a == "--warn") {
            out.warn = true;
        } else if (a == "--no-overlay") {
            out.noOverlay = true;
        } else if (a == "--frame-timeout") {
            std::string n;
            if (!value(n)) return false;
            if (!parseSeconds(n, out.frameTimeout)) {
                error = "--frame-timeout needs seconds from 0 (no limit) to 86400, not '" + n + "'";
                return false;
            }
        } else if (a == "--memory") {
            std::string n;
            if (!value(n)) return false;
            if (!parseCount(n, out.memoryMiB) || out.memoryMiB == 0 || out.memoryMiB > 1048576) {
                error = "--memory needs MiB from 1 to 1048576, not '" + n + "'";
                return false;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return false;
        } else if (out.gameDir.empty()) {
            out.gameDir = a;
        } else {
            error = "only one GAME_DIR may be given";
            return false;
        }
    }
    return true;
}

namespace {
// What a run leaves to say at its end: the log console's open folds, the user messages'
// repeat counts. Also switches the tracebacks and argument warnings off again.
struct RunReporting {
    RunReporting(bool log, bool trace, bool tracebacks, bool warnings) {
        if (log) installLogConsole(trace);
        setScriptTracebacks(tracebacks);
        setArgumentWarnings(warnings);
    }
    ~RunReporting() {
        setScriptTracebacks(false);
        setArgumentWarnings(false);
        finishLogConsole();
        finishUserMessages();
    }
    RunReporting(const RunReporting&) = delete;
    RunReporting& operator=(const RunReporting&) = delete;
};

// How long a script call may run: as asked, else 10 s headless and no limit in a window
// (where closing it is the way out). Once the run is ending, 10 s at most.
WatchdogLimits watchdogLimits(const CommandLine& cl) {
    constexpr int64_t kSecond = 1'000'000'000;
    const double seconds = cl.frameTimeout >= 0 ? cl.frameTimeout : cl.headless ? 10 : 0;
    WatchdogLimits limits;
    limits.callNs = static_cast<int64_t>(std::llround(seconds * 1e9));
    limits.exitCallNs = limits.callNs > 0 ? limits.callNs : 10 * kSecond;
    return limits;
}

// The game's Lua memory limit for one run.
struct MemoryLimit {
    explicit MemoryLimit(unsigned mebibytes)
        : previous(setLuaMemoryLimitBytes(size_t{mebibytes} << 20)) {}
    ~MemoryLimit() { setLuaMemoryLimitBytes(previous); }
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;
    size_t previous;
};

// The run itself, once the command line was found good.
int runOnPlatform(const CommandLine& cl, EventScript events, InputRecorder& recorder) {
    // First, so that SDL finds the signal handlers taken and leaves them alone.
    RunWatchdog watchdog(watchdogLimits(cl));
    MemoryLimit memory(cl.memoryMiB);
    RunRequest request;
    request.options.audioOutPath = cl.audioOutPath;
    request.options.watchDir = cl.watchDir;
    request.options.unsafeLua = cl.unsafeLua;
    request.options.noNetwork = cl.noNetwork;
    request.options.showErrors = !cl.noOverlay;
    // Without a window nobody sees the reason: the run ends. Watched sources may be
    // fixed any moment, so a watching run waits for that.
    request.options.endWhenStartFails = cl.headless && cl.watchDir.empty();
    request.events = std::move(events);
    request.frames = cl.frames;
    request.screenshotPath = cl.screenshotPath;
    if (!cl.recordPath.empty())
        request.inputObserver = [&recorder](unsigned frame, const InputEvent& event) {
            recorder.record(frame, event);
        };
    if (cl.headless) {
        HeadlessPlatform platform;
        return runGame(platform, std::move(request));
    }
    // Without a window system SDL would show nothing and the run would look hung.
    const VideoSession video;
    if (video.noDisplay())
        return tellFailure(ExitCode::NoScreen, "no display (set DISPLAY, or run with --headless)");
    SdlWindowOptions windowOptions;
    windowOptions.scale = cl.scale;
    windowOptions.fullscreen = cl.fullscreen;
    windowOptions.present = cl.present;
    windowOptions.vsync = cl.vsync;
    windowOptions.f12Screenshots = cl.f12Screenshots;
    windowOptions.screenshotFolder = dataDirectory() + "screenshots/";
    SdlPlatform platform(windowOptions);
    return runGame(platform, std::move(request));
}
}  // namespace

int runZem(const std::vector<std::string>& args) {
    takeRunStatus();  // A run in the same process before this one told its own.
    CommandLine cl;
    std::string error;
    if (!parseCommandLine(args, cl, error)) {
        const int status = tellFailure(ExitCode::BadRequest, "%s", error.c_str());
        std::fputs(kZemUsage, stderr);
        return status;
    }
    if (cl.help) {
        std::printf("%s%s", kZemUsage, kZemOptions);
        return 0;
    }
    if (cl.version) {
        std::printf("%s", versionText("zem").c_str());
        return 0;
    }
    if (!cl.watchDir.empty()) {
        if (!isDirectory(cl.watchDir))
            return tellFailure(ExitCode::BadRequest, "no such source folder %s",
                               cl.watchDir.c_str());
        // Without a GAME_DIR the game plays in a folder of its own: the source folder is
        // only ever read.
        if (cl.gameDir.empty()) cl.gameDir = watchPlayFolder(cl.watchDir, error);
        if (cl.gameDir.empty()) return tellFailure(ExitCode::BadRequest, "%s", error.c_str());
    }
    if (!cl.gameDir.empty()) {
        if (!isDirectory(cl.gameDir))
            return tellFailure(ExitCode::BadRequest, "no such game folder %s", cl.gameDir.c_str());
        setExecutableDirectory(cl.gameDir);
    }
    for (const std::string* output : {&cl.screenshotPath, &cl.audioOutPath, &cl.recordPath}) {
        if (!output->empty() && !folderExistsFor(*output))
            return tellFailure(ExitCode::BadRequest, "no folder for %s", output->c_str());
    }
    EventScript events;
    if (!cl.eventsPath.empty() && !events.load(cl.eventsPath, error))
        return tellFailure(ExitCode::BadRequest, "%s", error.c_str());
    InputRecorder recorder;
    if (!cl.recordPath.empty() && !recorder.open(cl.recordPath))
        return tellFailure(ExitCode::BadRequest, "cannot write %s", cl.recordPath.c_str());

    // Tracebacks go with the log only on the headless window, where runs are tests.
    // A game being made (--watch) is checked for forgiven mistakes as well.
    const RunReporting reporting(cl.log, cl.logTrace, cl.log && cl.headless,
                                 cl.warn || !cl.watchDir.empty());
    return runOnPlatform(cl, std::move(events), recorder);
}
