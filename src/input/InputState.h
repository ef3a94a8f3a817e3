// The polled input state the input functions read: how many frames each button and the
// stylus have been held, where the stylus is, the frame count, the logical keys, and
// whether the game asked to quit. The script host feeds it events and frame ends.
#pragma once

#include <array>
#include <cstdint>

#include "input/KeyList.h"

class InputState {
  public:
    explicit InputState(const KeyList* keys) : keyList_(keys) {}

    const KeyList& keys() const { return *keyList_; }

    // A pressed button counts 1 and ages by one a frame (wrapping past 65535 to 0, when
    // it stops); released, 0. Codes outside 0 .. 254 have no count.
    void buttonDown(int code) { setCount(code, 1); }
    void buttonUp(int code) { setCount(code, 0); }
    uint16_t presses(int code) const {
        return code >= 0 && code <= 254 ? buttonCounters_[static_cast<size_t>(code)] : 0;
    }

    // The stylus is at (-1, -1) while up; held, its count ages as a button's does.
    void stylusDown(int x, int y) {
        stylusMove(x, y);
        stylusDownCounter_ = 1;
    }
    void stylusMove(int x, int y) {
        stylusX_ = x;
        stylusY_ = y;
    }
    void stylusUp() {
        stylusX_ = -1;
        stylusY_ = -1;
        stylusDownCounter_ = 0;
    }
    int32_t stylusX() const { return stylusX_; }
    int32_t stylusY() const { return stylusY_; }
    uint32_t stylusDownFrames() const { return stylusDownCounter_; }

    // Ages the held counts and counts the frame.
    void endFrame() {
        for (uint16_t& counter : buttonCounters_)
            if (counter != 0) counter = static_cast<uint16_t>(counter + 1);
        if (stylusDownCounter_ != 0) ++stylusDownCounter_;
        ++frameCount_;
    }
    uint32_t frameCount() const { return frameCount_; }

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

  private:
    void setCount(int code, uint16_t count) {
        if (code >= 0 && code <= 254) buttonCounters_[static_cast<size_t>(code)] = count;
    }

    const KeyList* keyList_;
    std::array<uint16_t, 255> buttonCounters_{};
    int32_t stylusX_ = -1;
    int32_t stylusY_ = -1;
    uint32_t stylusDownCounter_ = 0;
    uint32_t frameCount_ = 0;
    bool quitRequested_ = false;
};
