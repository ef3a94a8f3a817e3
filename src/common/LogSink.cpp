// The process-wide log listeners and the formatting of records for them.
#include "common/LogSink.h"

#include <cstdio>
#include <new>
#include <string>

namespace {
LogSinkFunction& sinkFunction() {
    static LogSinkFunction sink;
    return sink;
}

LogConsoleFunction& consoleFunction() {
    static LogConsoleFunction console;
    return console;
}

// The line sink sees what the runtime logs and reports; the console sees everything.
bool sinkWants(LogRecord::Role role) {
    return sinkFunction() && (role == LogRecord::Role::Line || role == LogRecord::Role::Twin);
}

bool anyoneWants(LogRecord::Role role) {
    return sinkWants(role) || consoleFunction();
}
}  // namespace

void setLogSink(LogSinkFunction sink) {
    sinkFunction() = std::move(sink);
}

void setLogConsole(LogConsoleFunction console) {
    consoleFunction() = std::move(console);
}

bool logConsoleInstalled() {
    return static_cast<bool>(consoleFunction());
}

bool logSinkInstalled() {
    return sinkFunction() || consoleFunction();
}

void emitLogRecord(const LogRecord& record) noexcept {
    try {
        if (sinkWants(record.role)) sinkFunction()(record.text);
        if (auto& console = consoleFunction()) console(record);
    } catch (const std::bad_alloc&) {
        // A listener that cannot keep the line loses it; the game goes on.
    }
}

void emitLogLine(std::string_view line) noexcept {
    emitLogRecord(LogRecord{LogKind::Info, LogRecord::Role::Line, line});
}

void emitFormattedRecord(LogKind kind, LogRecord::Role role, const char* format,
                         va_list args) noexcept {
    if (!anyoneWants(role)) return;
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) return;
    try {
        std::string text(static_cast<size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(length));
        emitLogRecord(LogRecord{kind, role, text});
    } catch (const std::bad_alloc&) {
        // Under memory pressure the line is dropped rather than ending the process.
    }
}

void emitFormattedLine(const char* format, va_list args) noexcept {
    emitFormattedRecord(LogKind::Info, LogRecord::Role::Line, format, args);
}
