// Message pairs: the plain line as the line to show, the tagged line as its twin.
#include "binding/Report.h"

#include "common/LogSink.h"

namespace {
// Any level other than 0, negative ones included, gives Info. Trace comes only from
// reportTracePair, which passes its kind directly.
LogKind kindOf(int level) {
    return level == kReportError ? LogKind::Error : LogKind::Info;
}

// Formatting uses up a va_list, so the copy for the twin is taken before the first call. The
// caller still owns `args` and ends it.
void emitPair(LogKind kind, const char* logFormat, const char* taggedFormat, va_list args) {
    va_list again;
    va_copy(again, args);
    emitFormattedRecord(kind, LogRecord::Role::Line, logFormat, args);
    emitFormattedRecord(kind, LogRecord::Role::Twin, taggedFormat, again);
    va_end(again);
}
}  // namespace

void reportPair(int level, const char* logFormat, const char* taggedFormat, ...) {
    if (!logSinkInstalled()) return;
    va_list args;
    va_start(args, taggedFormat);
    emitPair(kindOf(level), logFormat, taggedFormat, args);
    va_end(args);
}

void reportTracePair(const char* logFormat, const char* taggedFormat, ...) {
    if (!logSinkInstalled()) return;
    va_list args;
    va_start(args, taggedFormat);
    emitPair(LogKind::Trace, logFormat, taggedFormat, args);
    va_end(args);
}

// Does not check for a sink itself, unlike reportTagged. The line goes out as Line, not Twin,
// because no plain line precedes it. `args` cannot be read again afterwards, and the caller ends
// it.
void reportTaggedV(int level, const char* taggedFormat, va_list args) {
    emitFormattedRecord(kindOf(level), LogRecord::Role::Line, taggedFormat, args);
}

void reportTagged(int level, const char* taggedFormat, ...) {
    if (!logSinkInstalled()) return;
    va_list args;
    va_start(args, taggedFormat);
    reportTaggedV(level, taggedFormat, args);
    va_end(args);
}
