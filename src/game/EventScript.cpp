// Reading and parsing of events files, and the look-up of a frame's events.
#include "game/EventScript.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sstream>

#include "common/FolderFile.h"

namespace {
// Turns an events file into a list sorted by frame and answers which events belong to one frame. A
// load reads the whole file into memory under its size limits, then parses it line by line and
// stops at the first bad line with a message. The sort comes after the last line, and the look-up
// relies on it, so a parse must have succeeded before events are asked for. This comparison serves
// both the sort and the look-up, which must agree on the order. Formatting goes the other way,
// from an event to a line.
bool earlierFrame(const ScriptedEvent& a, const ScriptedEvent& b) {
    return a.frame < b.frame;
}

// stol throws when a word has no digits or its number does not fit a long, and both become false
// here. It also stops quietly at the first odd character, so the count of characters used must
// match the word: "12x" uses 2 of 3 and is refused.
bool parseInt(const std::string& word, long& out) {
    if (word.empty()) return false;
    size_t used = 0;
    try {
        out = std::stol(word, &used, 10);
    } catch (...) {
        return false;
    }
    return used == word.size();
}
}  // namespace

bool EventScript::parse(const std::string& text, std::string& error) {
    std::istringstream input(text);
    std::string line;
    unsigned number = 0;
    // The old events go before the first line is read, so a failed parse does not bring them back.
    events_.clear();
    while (std::getline(input, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string w; words >> w;) fields.push_back(w);
        // Splitting into words drops leading blanks, so an indented '#' also starts a comment.
        // After an event it does not: in "5 close # end" the '#' is taken as an argument and
        // refused.
        if (fields.empty() || fields[0][0] == '#') continue;
        // Each refusal names the word it could not take.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        auto quoted = [](const std::string& word) { return "\"" + word + "\""; };
        long frame = 0;
        if (!parseInt(fields[0], frame) || frame < 1)
            return fail("expected FRAME KIND ARGS, and " + quoted(fields[0]) +
                        " is not a frame number (1 or more)");
        // Where long has 64 bits, the cast below would otherwise turn frame 4294967297 into frame
        // 1.
        if (static_cast<unsigned long long>(frame) > 0xFFFFFFFFull)
            return fail("frame number " + quoted(fields[0]) + " is out of range");
        if (fields.size() < 2) return fail("expected FRAME KIND ARGS, and the kind is missing");
        ScriptedEvent ev;
        ev.frame = static_cast<unsigned>(frame);
        const std::string& kind = fields[1];
        std::vector<long> args;
        // Arguments are read before the kind is checked, so "3 tap x" is refused for "x" and not
        // for "tap".
        for (size_t i = 2; i < fields.size(); ++i) {
            long v = 0;
            if (!parseInt(fields[i], v))
                return fail("argument " + quoted(fields[i]) + " is not an integer");
            args.push_back(v);
        }
        size_t wanted = 0;
        if (kind == "stylusdown" || kind == "stylusmove" || kind == "stylusup") {
            wanted = 2;
            ev.event.kind = kind == "stylusdown"   ? InputEvent::Kind::StylusDown
                            : kind == "stylusmove" ? InputEvent::Kind::StylusMove
                                                   : InputEvent::Kind::StylusUp;
        } else if (kind == "keydown" || kind == "keyup") {
            wanted = 1;
            ev.event.kind = kind == "keydown" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        } else if (kind == "close") {
            ev.event.kind = InputEvent::Kind::Close;
        } else {
            return fail("unknown event kind " + quoted(kind));
        }
        if (args.size() != wanted)
            return fail(quoted(kind) + " takes " + std::to_string(wanted) +
                        (wanted == 1 ? " argument, not " : " arguments, not ") +
                        std::to_string(args.size()));
        // The count check above guarantees that args[0] and args[1] exist here; args[i] came from
        // fields[2 + i], the word the message quotes.
        if (wanted == 2) {
            // Stylus positions travel as unsigned 16-bit window pixels.
            for (size_t i = 0; i < 2; ++i)
                if (args[i] < 0 || args[i] > 65535)
                    return fail("position " + quoted(fields[2 + i]) +
                                " is out of range 0 to 65535");
            ev.event.x = static_cast<int>(args[0]);
            ev.event.y = static_cast<int>(args[1]);
        } else if (wanted == 1) {
            if (args[0] < 0 || args[0] > 65535)
                return fail("key code " + quoted(fields[2]) + " is out of range 0 to 65535");
            ev.event.key = static_cast<int>(args[0]);
        }
        events_.push_back(ev);
    }
    // Looked up by frame once a frame; the file's order stays within each frame.
    std::stable_sort(events_.begin(), events_.end(), earlierFrame);
    return true;
}

namespace {
// Reads the whole file at `path`, refusing what cannot be an events file; false with
// `error` set (without the path in front when the fault is in a line).
bool readEventsFile(const std::string& path, size_t maxBytes, std::string& text,
                    std::string& error) {
    const int fd = openPlayerFile(path);
    if (fd < 0) {
        error = "cannot open events file " + path;
        return false;
    }
    FileStatus status;
    if (!fileStatus(fd, status) || status.folder) {
        close(fd);
        error = "events file " + path + " is a folder, not a file";
        return false;
    }
    char chunk[16384];
    size_t lineStart = 0, lines = 1;
    ssize_t got = 0;
    while ((got = read(fd, chunk, sizeof chunk)) != 0) {
        if (got < 0) {
            // A signal interrupted the read before any data came, so it is tried again rather than
            // taken as a failure.
            if (errno == EINTR) continue;
            break;
        }
        const size_t from = text.size();
        text.append(chunk, static_cast<size_t>(got));
        // Only the new bytes are scanned, but lineStart counts from the start of the text, so a
        // line split between two chunks is still measured whole. A line of 4096 bytes before its
        // newline passes; one more byte is refused.
        for (size_t i = from; i < text.size(); ++i) {
            if (text[i] == '\n') {
                lineStart = i + 1;
                ++lines;
            } else if (i - lineStart >= EventScript::kMaxLineBytes) {
                close(fd);
                error = path + " line " + std::to_string(lines) + ": longer than " +
                        std::to_string(EventScript::kMaxLineBytes) + " bytes";
                return false;
            }
        }
        // Checked after each chunk, so the text outgrows the limit by at most one chunk, and an
        // endless input is refused without waiting for its end.
        if (text.size() > maxBytes) {
            close(fd);
            error = "events file " + path + " is larger than " + std::to_string(maxBytes >> 20) +
                    " MiB";
            return false;
        }
    }
    // The loop ends with 0 at the end of the input and with a negative count after a read error.
    const bool readAll = got == 0;
    close(fd);
    if (!readAll) error = "cannot read events file " + path;
    return readAll;
}
}  // namespace

bool EventScript::load(const std::string& path, std::string& error, size_t maxFileBytes) {
    std::string text;
    if (!readEventsFile(path, maxFileBytes, text, error)) return false;
    if (parse(text, error)) return true;
    error = path + " " + error;
    return false;
}

std::string EventScript::formatLine(unsigned frame, const InputEvent& event) {
    // The longest line, with a ten-digit frame and two eleven-character numbers, takes 45
    // characters and fits.
    char line[64];
    switch (event.kind) {
        case InputEvent::Kind::StylusDown:
        case InputEvent::Kind::StylusMove:
        case InputEvent::Kind::StylusUp: {
            const char* kind = event.kind == InputEvent::Kind::StylusDown   ? "stylusdown"
                               : event.kind == InputEvent::Kind::StylusMove ? "stylusmove"
                                                                            : "stylusup";
            std::snprintf(line, sizeof line, "%u %s %d %d", frame, kind, event.x, event.y);
            break;
        }
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
            std::snprintf(line, sizeof line, "%u %s %d", frame,
                          event.kind == InputEvent::Kind::KeyDown ? "keydown" : "keyup", event.key);
            break;
        case InputEvent::Kind::Close:
            std::snprintf(line, sizeof line, "%u close", frame);
            break;
    }
    return line;
}

std::vector<InputEvent> EventScript::eventsBefore(unsigned frame) const {
    // A binary search, which needs the sorted list. The probe's event can stay blank because only
    // frames are compared. With frames 2, 5, 5, 9, asking for 5 gives the middle two, and asking
    // for 3 gives an empty result.
    const auto [first, last] = std::equal_range(events_.begin(), events_.end(),
                                                ScriptedEvent{frame, InputEvent{}}, earlierFrame);
    std::vector<InputEvent> result;
    for (auto it = first; it != last; ++it) result.push_back(it->event);
    return result;
}
