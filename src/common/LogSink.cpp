// The process-wide log sink and its formatting.
#include "common/LogSink.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {
LogSinkFunction& sinkFunction() {
    static LogSinkFunction sink;
    return sink;
}
}  // namespace

void setLogSink(LogSinkFunction sink) {
    sinkFunction() = std::move(sink);
}

bool logSinkInstalled() {
    return static_cast<bool>(sinkFunction());
}

void emitLogLine(std::string_view line) {
    if (auto& sink = sinkFunction()) sink(line);
}

void emitFormattedLine(const char* format, va_list args) {
    if (!logSinkInstalled()) return;
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) return;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    emitLogLine(text);
}
