// The error note over time: a new error shows at once with its count, stays solid for
// the hold time after the last one, fades out over the fade time, then is gone; the
// clock may wrap in between.
#include <gtest/gtest.h>

#include "game/ErrorNote.h"

namespace {
TEST(ErrorNote, HoldsFadesAndCountsAcrossASequence) {
    struct Step {
        unsigned long long serial;  // The latest error's serial (0: none yet).
        unsigned long long times;
        uint32_t now;
        const char* text;
        const char* tail;
        int strength;
    };
    constexpr uint32_t kStart = 0xFFFFF000u;  // The clock wraps four seconds in.
    const char* boom = "main.zem:2: boom";
    const Step steps[] = {
        {0, 0, kStart, "", "", 0},
        {1, 1, kStart + 10, boom, "", 256},
        {1, 1, kStart + 10 + 3999, boom, "", 256},
        {1, 1, kStart + 10 + 4500, boom, "", 128},
        {2, 2, kStart + 10 + 4600, boom, "(2 times)", 256},  // Came again: solid anew.
        {2, 2, kStart + 10 + 4600 + 4999, boom, "(2 times)", 0},
        {2, 2, kStart + 10 + 4600 + 5000, "", "", 0},
        {2, 2, kStart + 10 + 4600 + 9000, "", "", 0},  // Gone stays gone.
    };
    ErrorNote note;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.now - kStart);
        note.update(LatestScriptError{step.serial ? boom : "", step.times, step.serial}, step.now);
        EXPECT_EQ(note.text(), step.text);
        EXPECT_EQ(note.tail(), step.tail);
        EXPECT_EQ(note.strength(), step.strength);
    }
}
}  // namespace
