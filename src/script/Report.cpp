// Message pairs: the plain line through DebugLog, the tagged line through the sink.
#include "script/Report.h"

#include <cstdarg>

#include "common/LogSink.h"

void reportPair(int, const char* logFormat, const char* taggedFormat, ...) {
    if (!logSinkInstalled()) return;
    va_list args;
    va_start(args, taggedFormat);
    va_list again;
    va_copy(again, args);
    emitFormattedLine(logFormat, args);
    emitFormattedLine(taggedFormat, again);
    va_end(again);
    va_end(args);
}

void reportTagged(int, const char* taggedFormat, ...) {
    if (!logSinkInstalled()) return;
    va_list args;
    va_start(args, taggedFormat);
    emitFormattedLine(taggedFormat, args);
    va_end(args);
}
