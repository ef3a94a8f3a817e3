// Scripted input read from an events file: lines "FRAME KIND ARGS", where KIND is one of
// stylusdown X Y, stylusmove X Y, stylusup X Y, keydown CODE, keyup CODE, close.
// Each event is delivered just before the frame event with that 1-based number.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/InputEvent.h"

struct ScriptedEvent {
    unsigned frame = 0;
    InputEvent event;
};

class EventScript {
  public:
    // The longest line and the largest file taken: far beyond what a recording of hours
    // holds, and a device or an endless pipe given by mistake is refused quickly.
    static constexpr size_t kMaxLineBytes = 4096;
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;

    // Parses the text; on a bad line returns false and sets `error` to a message
    // naming the line number and the word refused ("line 3: unknown event kind "tap"").
    // Blank lines and lines starting with '#' are skipped. `load` puts the path in front;
    // it refuses a folder, a line longer than kMaxLineBytes and a file larger than
    // `maxFileBytes` as it reads, so a pipe or a device may be given too.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error, size_t maxFileBytes = kMaxFileBytes);

    // The line that `parse` reads back as `event` before frame `frame` (no newline).
    static std::string formatLine(unsigned frame, const InputEvent& event);

    // The events of frame `frame`, in file order.
    std::vector<InputEvent> eventsBefore(unsigned frame) const;
    bool empty() const { return events_.empty(); }

  private:
    std::vector<ScriptedEvent> events_;  // By frame, in file order within a frame.
};
