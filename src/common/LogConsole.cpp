// Showing log records on a terminal: kind prefixes, tag removal, folding of repeats, and
// every line escaped, since a game writes much of what the log holds.
#include "common/LogConsole.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "common/TerminalText.h"

namespace {
const char* prefixOf(LogKind kind) {
    switch (kind) {
        case LogKind::Error:
            return "error: ";
        case LogKind::Warning:
            return "warning: ";
        case LogKind::Trace:
            return "trace: ";
        case LogKind::Info:
            break;
    }
    return "info: ";
}

// A tagged line without a plain twin loses its tag ("ERR||", "INF|"): the kind prefix
// says the same.
std::string_view withoutTag(std::string_view text) {
    // Text that is nothing but a tag, four characters long, is left alone so that the printed line
    // is not blank. Both "ERR||disk" and "ERR|disk" become "disk".
    if (text.size() > 4 && (text.substr(0, 4) == "ERR|" || text.substr(0, 4) == "INF|")) {
        text.remove_prefix(4);
        if (!text.empty() && text.front() == '|') text.remove_prefix(1);
    }
    return text;
}

// The count leaves out the copy already printed: a line that came five times has folded = 4 and
// reads "(repeated 4 more times)".
std::string foldCount(uint64_t folded) {
    return folded == 1 ? " (repeated once more)"
                       : " (repeated " + std::to_string(folded) + " more times)";
}

std::unique_ptr<LogConsole>& installed() {
    static std::unique_ptr<LogConsole> console;
    return console;
}
}  // namespace

void LogConsole::writeLine(const std::string& line) {
    writeTerminalLine(out_, line);
}

void LogConsole::write(const LogRecord& record) {
    switch (record.role) {
        case LogRecord::Role::Twin:
            return;
        case LogRecord::Role::FrameEnd:
            endFrame();
            return;
        case LogRecord::Role::Detail:
            // The detail belongs to the line before; a folded line keeps it folded too.
            if (lastShown_) {
                // Each line of the detail is indented on its own. Both min calls turn a missing
                // newline into "up to the end", which empties rest and ends the loop.
                std::string_view rest = record.text;
                while (!rest.empty()) {
                    const size_t end = std::min(rest.find('\n'), rest.size());
                    writeLine("    " + std::string(rest.substr(0, end)));
                    rest.remove_prefix(std::min(end + 1, rest.size()));
                }
            }
            return;
        case LogRecord::Role::Line:
        case LogRecord::Role::User:
            break;
    }
    // Cleared before the early returns below, so the detail of a hidden trace line or of a folded
    // line is dropped with it.
    lastShown_ = false;
    if (record.kind == LogKind::Trace && !showTrace_) return;
    // The key includes the prefix, so the same text as an error and as a warning folds separately.
    const std::string line = record.role == LogRecord::Role::User
                                 ? std::string(record.text)
                                 : prefixOf(record.kind) + std::string(withoutTag(record.text));
    const auto found = recent_.find(line);
    if (found != recent_.end()) {
        ++found->second.folded;
        found->second.lastFrame = frame_;
        return;
    }
    writeLine(line);
    recent_.emplace(line, Seen{frame_, order_++, 0});
    lastShown_ = true;
}

// The counter moves first. A line last seen in frame 5 survives the end of frame 5 (5 + 1 < 6 is
// false) and is flushed at the end of frame 6 (5 + 1 < 7) unless it came back.
void LogConsole::endFrame() {
    ++frame_;
    lastShown_ = false;
    // A line not seen in the frame that just ended has stopped repeating.
    flushWhere([this](const Seen& seen) { return seen.lastFrame + 1 < frame_; });
}

void LogConsole::finish() {
    flushWhere([](const Seen&) { return true; });
    std::fflush(out_);
}

// Lines that never repeated are forgotten without output, and print in full if they return later.
// The map has no useful order, so the counts are collected first and sorted by when their lines
// were first shown.
template <class Ended>
void LogConsole::flushWhere(Ended ended) {
    std::vector<std::pair<uint64_t, std::string>> folds;
    for (auto it = recent_.begin(); it != recent_.end();) {
        if (!ended(it->second)) {
            ++it;
            continue;
        }
        if (it->second.folded != 0)
            folds.emplace_back(it->second.order, it->first + foldCount(it->second.folded));
        it = recent_.erase(it);
    }
    std::sort(folds.begin(), folds.end());
    for (const auto& fold : folds) writeLine(fold.second);
}

void installLogConsole(bool showTrace) {
    installed() = std::make_unique<LogConsole>(stderr, showTrace);
    setLogConsole([](const LogRecord& record) { installed()->write(record); });
}

void finishLogConsole() {
    if (!installed()) return;
    // The listener goes first because it dereferences installed(), which is null after the reset.
    setLogConsole({});
    installed()->finish();
    installed().reset();
}
