// Scripted input read from an events file: lines "FRAME KIND ARGS", where KIND is one of
// stylusdown X Y, stylusmove X Y, stylusup X Y, keydown CODE, keyup CODE, close.
// Each event is delivered just before the frame event with that 1-based number.
#pragma once

#include <string>
#include <vector>

#include "game/InputEvent.h"

struct ScriptedEvent {
    unsigned frame = 0;
    InputEvent event;
};

class EventScript {
  public:
    // Parses the text; on a bad line returns false and sets `error` to a message
    // naming the line number and the word refused ("line 3: unknown event kind "tap"").
    // Blank lines and lines starting with '#' are skipped. `load` puts the path in front.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);

    // The line that `parse` reads back as `event` before frame `frame` (no newline).
    static std::string formatLine(unsigned frame, const InputEvent& event);

    // The events of frame `frame`, in file order.
    std::vector<InputEvent> eventsBefore(unsigned frame) const;
    bool empty() const { return events_.empty(); }

  private:
    std::vector<ScriptedEvent> events_;
};
