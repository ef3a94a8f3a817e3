// The debug log forwards its lines to the log sink and otherwise does nothing.
#include "common/DebugLog.h"

#include <cstdarg>

#include "common/LogSink.h"

DebugLog& DebugLog::instance() {
    // Created on first use and never destroyed, so it outlives every other object.
    static DebugLog* log = new DebugLog();
    return *log;
}

void DebugLog::openLog(Display*) {}
void DebugLog::closeLog() {}
void DebugLog::logFrame(Display*) {}
void DebugLog::logStylusDown(int, int) {}
void DebugLog::logStylusUp(int, int) {}

void DebugLog::addLine(int, const char* format, ...) {
    va_list args;
    va_start(args, format);
    emitFormattedLine(format, args);
    va_end(args);
}
