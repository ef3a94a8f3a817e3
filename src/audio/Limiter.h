// The last stage of the mix: summed voices become 16-bit samples. While the sum stays
// within the 16-bit range it passes exactly as it is; a sum past it turns the gain down
// at once, for every channel of the frame alike, to a ceiling a little below full
// scale, and the gain comes back smoothly over a few tens of milliseconds. Loud scenes
// are so limited rather than clipped, and no sample is ever wrapped.
#pragma once

#include <cstddef>
#include <cstdint>

class Limiter {
  public:
    // The ceiling a limited peak is brought down to.
    static constexpr float kCeiling = 31000.0f;
    // How long the gain takes to come back most of the way after a peak.
    static constexpr float kReleaseSeconds = 0.06f;

    // Back to full gain, for output at `rate` Hz.
    void reset(int rate);
    // `frames` frames of `channels` sums, each in 1/`unit` steps of a 16-bit sample, to
    // 16-bit samples.
    void apply(const int32_t* sums, size_t frames, int channels, int32_t unit, int16_t* out);
    float gain() const { return gain_; }

  private:
    float gain_ = 1.0f;
    float release_ = 0.0f;  // The share of the way back to full gain made per frame.
};
