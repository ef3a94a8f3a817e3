// Where the runtime's log lines and tagged report lines end up.
// Silent by default; `--log` sends them to stderr and tests install a sink to read them.
#pragma once

#include <cstdarg>
#include <functional>
#include <string_view>

using LogSinkFunction = std::function<void(std::string_view line)>;

// Installs the process-wide sink; an empty function makes the log silent again.
void setLogSink(LogSinkFunction sink);

// Sends one line to the sink (if any). Lines carry no trailing newline.
void emitLogLine(std::string_view line);

// True when a sink is installed, so callers can skip formatting otherwise.
bool logSinkInstalled();

// Formats a printf-style line and sends it to the sink.
void emitFormattedLine(const char* format, va_list args);
