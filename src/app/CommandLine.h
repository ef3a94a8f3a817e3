// The command line of the runtime and the whole run it describes:
// zem [--headless] [--frames N] [--events FILE] [--log] [--screenshot FILE.png]
//     [--audio-out FILE.wav] [GAME_DIR]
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
    std::string gameDir;  // Empty: the executable's folder.
};

// Parses the arguments (without the program name); on failure returns false and sets
// `error` to a one-line message.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// Runs the runtime as the executable does and returns its exit code: 0 after a normal
// run, 2 for a bad command line, a missing file or folder, or a screenshot that could not
// be written, 255 when the window cannot be created.
int runZem(const std::vector<std::string>& args);
