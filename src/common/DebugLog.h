// The runtime's process-wide debug log. It shows nothing on the screen and keeps
// nothing; its lines reach the log sink (stderr with `--log`, or a test).
#pragma once

class Display;

class DebugLog {
  public:
    static DebugLog& instance();

    void openLog(Display* display);
    void closeLog();
    // Channel is always 0. The format is printf-style.
    void addLine(int channel, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void logFrame(Display* display);
    void logStylusDown(int x, int y);
    void logStylusUp(int x, int y);

  private:
    DebugLog() = default;
};
