// Records what was played: every input event given to the game, as events-file lines
// with the frame each was delivered before, so `--events` replays the session.
#pragma once

#include <cstdio>
#include <string>

#include "game/InputEvent.h"

class InputRecorder {
  public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates (or empties) the file; false when it cannot be opened for writing.
    bool open(const std::string& path);
    // Appends one line and flushes it, so a crash or a kill keeps all that came before.
    void record(unsigned frame, const InputEvent& event);

  private:
    std::FILE* file_ = nullptr;
};
