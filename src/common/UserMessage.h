// Lines for the person running the game, on stderr whether or not `--log` is on: why a
// game could not start, why a resource did not load, a script error. They never reach
// the game's own log texts, so what a game sees stays the same. Each distinct line is
// written once; how often it came back is told once at the end of the run. With `--log`
// the line goes through the log console instead, in its place among the log lines.
// Whatever the text holds, the terminal gets it escaped (common/TerminalText.h).
#pragma once

#include "common/ExitCodes.h"

// Writes "zem: TEXT" as one line on stderr: an error.
void tellUser(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for something the game survives unharmed or that may be intended: a warning.
void warnUser(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tells a failure that decides how the run ends: "zem: TEXT" every time it comes, in its
// place among the log lines with `--log`; and gives the run `code` (when no failure told
// so far gave a higher one). Returns `code`'s status, so
// that a run that stops here can return it.
int tellFailure(ExitCode code, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The status the failures told since the last call give (0 when none), forgetting them:
// read once at the end of a run, and once before it so that it starts afresh.
int takeRunStatus();

// Writes the repeat counts ("zem: that error happened 598 more times") and forgets every
// line, so that the next run starts afresh. Called at the end of a run.
void finishUserMessages();

// Writes "zem: TEXT" for news that is no failure (a watched game restarting): every
// time it comes, in its place among the log lines with `--log`, never counted as a
// repeat.
void noteUser(const char* format, ...) __attribute__((format(printf, 1, 2)));
