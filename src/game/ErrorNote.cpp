// Holding and fading the error note, and its text with the repeat count.
#include "game/ErrorNote.h"

#include <cstdio>
#include <new>

// Turns the latest error into note text and a strength: a changed serial restarts the hold, and
// calls with the same serial only age the note.
void ErrorNote::update(const LatestScriptError& latest, uint32_t nowMs) noexcept {
    if (latest.serial != serial_) {
        serial_ = latest.serial;
        lastAt_ = nowMs;
        try {
            text_ = latest.text;
            char count[40] = "";
            if (latest.times > 1) std::snprintf(count, sizeof count, "(%llu times)", latest.times);
            tail_ = count;
        } catch (const std::bad_alloc&) {
            text_.clear();
        }
    }
    const uint32_t age = nowMs - lastAt_;  // Unsigned: the clock may wrap.
    if (text_.empty() || age >= kHoldMs + kFadeMs) {
        clear();
        serial_ = latest.serial;
    } else if (age < kHoldMs) {
        strength_ = kSolid;
    } else {
        // At age 4250 this gives 256 * 750 / 1000 = 192.
        strength_ = static_cast<int>(kSolid * (kHoldMs + kFadeMs - age) / kFadeMs);
    }
}

// Leaves serial_ alone, so the same error stays gone until its serial changes.
void ErrorNote::clear() noexcept {
    text_.clear();
    tail_.clear();
    strength_ = 0;
}
