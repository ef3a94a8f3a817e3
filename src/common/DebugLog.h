// The runtime's process-wide debug log. It shows nothing on the screen and keeps
// nothing; its lines reach the log listeners (the `--log` console, or a test).
#pragma once

#include "common/LogSink.h"

class DebugLog {
  public:
    static DebugLog& instance();

    // Channel is always 0. The format is printf-style. The line is an info line.
    void addLine(int channel, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The same, for a line of another kind: an error, a warning, or a chatty trace line
    // that the console shows only when asked to.
    void addKindLine(LogKind kind, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Marks the end of a frame, which lets the console fold lines that repeat every frame.
    void logFrame();

  private:
    DebugLog() = default;
};
