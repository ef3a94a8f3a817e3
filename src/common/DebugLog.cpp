// The debug log forwards its lines to the log listeners and otherwise does nothing.
#include "common/DebugLog.h"

#include <cstdarg>

DebugLog& DebugLog::instance() {
    // Created on first use and never destroyed, so it outlives every other object.
    static DebugLog* log = new DebugLog();
    return *log;
}


void DebugLog::logFrame() {
    if (logConsoleInstalled())
        emitLogRecord(LogRecord{LogKind::Info, LogRecord::Role::FrameEnd, {}});
}

void DebugLog::addLine(int, const char* format, ...) {
    va_list args;
    va_start(args, format);
    emitFormattedLine(format, args);
    va_end(args);
}

void DebugLog::addKindLine(LogKind kind, const char* format, ...) {
    va_list args;
    va_start(args, format);
    emitFormattedRecord(kind, LogRecord::Role::Line, format, args);
    va_end(args);
}
