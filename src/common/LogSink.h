// Where the runtime's log lines and tagged report lines end up.
// Silent by default. Two listeners may be installed at once: the line sink, which gets
// every text exactly as logged or reported (tests read the log this way), and the console
// of `--log`, which gets each line with its kind and role so that it can show it once.
#pragma once

#include <cstdarg>
#include <functional>
#include <string_view>

enum class LogKind { Error, Warning, Info, Trace };

struct LogRecord {
    enum class Role {
        Line,      // A logged line, or a tagged line without a plain twin.
        Twin,      // The tagged twin of the plain line just given: the console skips it.
        User,      // A line already meant for the person running the game ("zem: ...").
        Detail,    // More about the line just given (a traceback): console only.
        FrameEnd,  // A frame has ended (no text).
    };
    LogKind kind = LogKind::Info;
    Role role = Role::Line;
    std::string_view text;
};

using LogSinkFunction = std::function<void(std::string_view line)>;
using LogConsoleFunction = std::function<void(const LogRecord& record)>;

// Installs the process-wide line sink; an empty function removes it.
void setLogSink(LogSinkFunction sink);
// Installs the process-wide console; an empty function removes it.
void setLogConsole(LogConsoleFunction console);
bool logConsoleInstalled();

// True when any listener is installed, so callers can skip formatting otherwise.
bool logSinkInstalled();

// Sends one record to the listeners it concerns. Lines carry no trailing newline.
// Running out of memory on the way drops the record: logging never ends the process.
void emitLogRecord(const LogRecord& record) noexcept;

// An info line, as the debug log gives it.
void emitLogLine(std::string_view line) noexcept;

// Formats a printf-style record and sends it; nothing is formatted when no listener
// wants it. A line that cannot be formatted (no memory) is dropped.
void emitFormattedRecord(LogKind kind, LogRecord::Role role, const char* format,
                         va_list args) noexcept;
// An info line formatted from printf-style arguments.
void emitFormattedLine(const char* format, va_list args) noexcept;
