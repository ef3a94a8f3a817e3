// The user-message lines: formatted into a fixed buffer, kept on one line, escaped for
// the terminal, written once each, with their repeat counts at the end. Memory running
// out loses the count of a line, never the line or the process.
#include "common/UserMessage.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/LogSink.h"
#include "common/TerminalText.h"

namespace {
struct Told {
    LogKind kind;
    size_t order;
    unsigned long long repeats = 0;
};

struct UserMessages {
    std::mutex lock;
    std::unordered_map<std::string, Told> told;
    std::vector<std::string> inOrder;
};

// The highest exit status a failure gave since the last takeRunStatus.
int runStatus = 0;

UserMessages& messages() {
    static UserMessages* all = new UserMessages();  // Outlives every caller.
    return *all;
}

void writeLine(LogKind kind, const char* text) {
    char line[1300];
    std::snprintf(line, sizeof line, "zem: %s", text);
    if (logConsoleInstalled()) {
        emitLogRecord(LogRecord{kind, LogRecord::Role::User, line});
    } else {
        writeTerminalLine(stderr, line);
    }
}

// One message, one line: line breaks in a script's error text become spaces.
void formatLine(char (&text)[1024], const char* format, va_list args) {
    std::vsnprintf(text, sizeof text, format, args);
    for (char* c = text; *c; ++c)
        if (*c == '\n' || *c == '\r') *c = ' ';
}

void tell(LogKind kind, const char* format, va_list args) {
    char text[1024];
    formatLine(text, format, args);
    UserMessages& all = messages();
    std::lock_guard<std::mutex> hold(all.lock);
    try {
        const auto [at, isNew] = all.told.try_emplace(text, Told{kind, all.inOrder.size()});
        if (!isNew) {
            ++at->second.repeats;
            return;
        }
        all.inOrder.emplace_back(text);
    } catch (const std::bad_alloc&) {
        // Too little memory to remember the line: it is written all the same, since it may
        // be the one that says memory ran out.
    }
    writeLine(kind, text);
}
}  // namespace

int tellFailure(ExitCode code, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // Kept as given: the terminal text escapes any line break in a file name.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::lock_guard<std::mutex> hold(messages().lock);
    writeLine(LogKind::Error, text);
    if (exitStatus(code) > runStatus) runStatus = exitStatus(code);
    return exitStatus(code);
}

int takeRunStatus() {
    std::lock_guard<std::mutex> hold(messages().lock);
    const int status = runStatus;
    runStatus = 0;
    return status;
}

void tellUser(const char* format, ...) {
    va_list args;
    va_start(args, format);
    tell(LogKind::Error, format, args);
    va_end(args);
}

void warnUser(const char* format, ...) {
    va_list args;
    va_start(args, format);
    tell(LogKind::Warning, format, args);
    va_end(args);
}

void noteUser(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    formatLine(text, format, args);
    va_end(args);
    std::lock_guard<std::mutex> hold(messages().lock);
    writeLine(LogKind::Info, text);
}

void finishUserMessages() {
    UserMessages& all = messages();
    std::lock_guard<std::mutex> hold(all.lock);
    for (const std::string& text : all.inOrder) {
        const Told& told = all.told.at(text);
        if (told.repeats == 0) continue;
        const char* what = told.kind == LogKind::Error ? "error" : "warning";
        const char* times = told.repeats == 1 ? "time" : "times";
        char line[1200];
        // After a single line "that" is clear; after several, the count names its line.
        if (all.inOrder.size() == 1) {
            std::snprintf(line, sizeof line, "that %s happened %llu more %s", what, told.repeats,
                          times);
        } else {
            // A line that says it is a warning is named without saying so twice.
            const size_t said = text.rfind("warning: ", 0) == 0 ? 9 : 0;
            std::snprintf(line, sizeof line, "that %s happened %llu more %s: %s", what,
                          told.repeats, times, text.c_str() + said);
        }
        writeLine(told.kind, line);
    }
    all.told.clear();
    all.inOrder.clear();
}
