// The recording file: one events-file line per delivered event, flushed at once.
#include "game/InputRecorder.h"

#include "common/SystemPaths.h"
#include "game/EventScript.h"

InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

bool InputRecorder::open(const std::string& path) {
    file_ = openPlayerStream(path, "wb");
    if (file_) std::fputs("# Recorded input: FRAME KIND ARGS, replay with --events\n", file_);
    return file_ != nullptr;
}

void InputRecorder::record(unsigned frame, const InputEvent& event) {
    if (!file_) return;
    std::fprintf(file_, "%s\n", EventScript::formatLine(frame, event).c_str());
    std::fflush(file_);
}
