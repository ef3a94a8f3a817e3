// The command line of the runtime and the whole run it describes:
// zem [--headless] [--frames N] [--events FILE] [--log] [--screenshot FILE.png]
//     [--audio-out FILE.wav] [--record FILE] [--watch SRC_DIR] [--scale N] [--fullscreen]
//     [--screenshot-key printscreen|f12] [GAME_DIR]
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    unsigned frames = 0;  // 0: no limit.
    std::string eventsPath;
    bool log = false;
    std::string screenshotPath;
    std::string audioOutPath;
    std::string recordPath;  // Every delivered input is written here as an events file.
    std::string watchDir;    // Repacked into GAME_DIR and restarted when it changes.
    int scale = 0;           // The window's start scale; 0: the largest that fits.
    bool fullscreen = false;
    bool f12Screenshots = false;  // --screenshot-key f12
    std::string gameDir;          // Empty: the executable's folder.
};

// Parses the arguments (without the program name); on failure returns false and sets
// `error` to a one-line message.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// Runs the runtime as the executable does and returns its exit code: 0 after a normal
// run, 2 for a bad command line, a missing file or folder, or a screenshot that could not
// be written, 255 when the window cannot be created.
int runZem(const std::vector<std::string>& args);
