// The command line of the runtime and the whole run it describes:
// zem [--headless] [--frames N] [--events FILE] [--log[=trace]] [--screenshot FILE.png]
//     [--audio-out FILE.wav] [--record FILE] [--watch SRC_DIR] [--scale N] [--fullscreen]
//     [--present software|gpu] [--vsync]
//     [--screenshot-key printscreen|f12] [--no-overlay] [--unsafe-lua] [--no-network] [--warn]
//     [--frame-timeout SECONDS] [--memory MIB] [GAME_DIR], or
//     zem --help | -h | --version
#pragma once

#include <string>
#include <vector>

#include "platform/sdl/PresentChoice.h"

struct CommandLine {
    bool headless = false;
    unsigned frames = 0;  // 0: no limit.
    std::string eventsPath;
    bool log = false;
    bool logTrace = false;  // --log=trace: the trace lines too.
    bool help = false;
    bool version = false;
    std::string screenshotPath;
    std::string audioOutPath;
    std::string recordPath;  // Every delivered input is written here as an events file.
    std::string watchDir;    // Repacked into GAME_DIR and restarted when it changes.
    int scale = 0;           // The window's start scale; 0: the largest that fits.
    bool fullscreen = false;
    // --present software|gpu, and --vsync: frames paced by the display's refresh.
    PresentPath present = PresentPath::kAuto;
    bool vsync = false;

    bool f12Screenshots = false;  // --screenshot-key f12
    bool unsafeLua = false;       // The standard Lua library without the sandbox.
    bool noNetwork = false;       // The game's socket library only refuses.
    bool warn = false;            // Warn about script calls the functions forgive.
    bool noOverlay = false;       // Script errors are not shown over the picture.
    double frameTimeout = -1;     // Seconds a script call may run; 0: no limit; -1: default.
    unsigned memoryMiB = 1024;    // What the game's Lua state may hold.
    std::string gameDir;          // Empty: the executable's folder.
};

// Parses the arguments (without the program name); on failure returns false and sets
// `error` to a one-line message.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// Runs the runtime as the executable does and returns its exit code: 0 after a run whose
// main script loaded (and for --help and --version), 1 when the game could not start,
// 2 for a bad command line, a missing file or folder, or a screenshot that could not be
// written, 255 when there is no display, the window cannot be created, or zem.ini asks
// for a screen size that cannot be made.
int runZem(const std::vector<std::string>& args);
