// The console of `--log`: every line once, prefixed with its kind ("error: ",
// "warning: ", "info: ", "trace: "), tagged twins left out, trace lines only at the trace
// level, and a line that comes back frame after frame folded into one with a count.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "common/LogSink.h"

class LogConsole {
  public:
    LogConsole(FILE* out, bool showTrace) : out_(out), showTrace_(showTrace) {}

    void write(const LogRecord& record);
    // Prints the counts of every fold still open; called at the end of the run.
    void finish();

  private:
    struct Seen {
        uint64_t lastFrame = 0;
        uint64_t order = 0;
        uint64_t folded = 0;
    };

    void writeLine(const std::string& line);
    void endFrame();
    // Forgets the lines for which `ended` holds, printing the count of each fold.
    template <class Ended>
    void flushWhere(Ended ended);

    FILE* out_;
    bool showTrace_;
    uint64_t frame_ = 0;
    uint64_t order_ = 0;
    bool lastShown_ = false;
    // Lines shown or folded in this frame or the one before, by their printed text.
    std::unordered_map<std::string, Seen> recent_;
};

// Installs a console on stderr as the process-wide log console.
void installLogConsole(bool showTrace);
// Prints what the installed console still holds and removes it.
void finishLogConsole();
