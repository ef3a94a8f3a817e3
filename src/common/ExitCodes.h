// The exit codes a run ends with and when each is given: the one table of them, which
// the README shows word for word.
#pragma once

#include <span>

enum class ExitCode : int {
    Played = 0,         // The run ended and its main script loaded.
    CannotStart = 1,    // The game could not start.
    BadRequest = 2,     // What the command line asked for cannot be done.
    NoScreen = 255,     // No display, no window, or a screen that cannot be made.
};

struct ExitCodeRow {
    ExitCode code;
    const char* when;  // The README's words for it.
};

// Every code, in rising order.
std::span<const ExitCodeRow> exitCodeTable();

inline int exitStatus(ExitCode code) {
    return static_cast<int>(code);
}
