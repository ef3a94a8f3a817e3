// Lines for the person running the game, on stderr whether or not `--log` is on: why a
// game could not start, why a resource did not load, a script error. They never reach
// the game's own log texts, so what a game sees stays the same.
#pragma once

// Writes "zem: TEXT" as one line on stderr.
void tellUser(const char* format, ...) __attribute__((format(printf, 1, 2)));
