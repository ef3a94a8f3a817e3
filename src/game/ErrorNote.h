// The latest script error as the window shows it over the game: "file:line: message"
// with how often it came, held a few seconds after it last came, then faded out.
// Plain values in, plain values out: the clock's time is given by the caller.
#pragma once

#include <cstdint>
#include <string>

#include "script/ScriptErrors.h"

class ErrorNote {
  public:
    static constexpr uint32_t kHoldMs = 4000;  // Shown whole this long after the last error.
    static constexpr uint32_t kFadeMs = 1000;  // Then faded out over this time.
    static constexpr int kSolid = 256;

    // Takes the latest error at time `nowMs`; a serial not seen before is a new error.
    void update(const LatestScriptError& latest, uint32_t nowMs) noexcept;
    void clear() noexcept;

    // What to show ("main.zem:4: ..."); empty when nothing is.
    const std::string& text() const { return text_; }
    // How often it came, when more than once: "(12 times)".
    const std::string& tail() const { return tail_; }
    // From 0 (not shown) to kSolid.
    int strength() const { return strength_; }

  private:
    unsigned long long serial_ = 0;
    uint32_t lastAt_ = 0;
    std::string text_;
    std::string tail_;
    int strength_ = 0;
};
