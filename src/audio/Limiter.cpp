// The peak limiter with instant attack and exponential release.
#include "audio/Limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Below this distance from full gain the release is complete: the exact path resumes.
constexpr float kFullGainGap = 1e-4f;
}  // namespace

void Limiter::reset(int rate) {
    gain_ = 1.0f;
    // At 44100 Hz, 0.06 * 44100 = 2646, so each frame closes about 1/2646 of the gap, and 2646
    // frames leave some 37% of it. A rate of zero or less closes it in one frame.
    release_ =
        rate > 0 ? 1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(rate))) : 1.0f;
}

void Limiter::apply(const int32_t* sums, size_t frames, int channels, int32_t unit, int16_t* out) {
    const size_t width = static_cast<size_t>(channels);
    for (size_t f = 0; f < frames; ++f) {
        const int32_t* frame = sums + f * width;
        int16_t* dst = out + f * width;
        int32_t peak = 0;
        bool inRange = true;
        for (size_t c = 0; c < width; ++c) {
            const int32_t value = frame[c] / unit;
            inRange = inRange && value >= INT16_MIN && value <= INT16_MAX;
            peak = std::max(peak, std::abs(value));
        }
        // While the gain recovers, frames within range take the scaled path too, so the level does
        // not jump.
        if (gain_ == 1.0f && inRange) {
            for (size_t c = 0; c < width; ++c) dst[c] = static_cast<int16_t>(frame[c] / unit);
            continue;
        }
        // A peak of 62000 gives 31000 / 62000 = 0.5, applied to this same frame. min keeps a lower
        // gain already in force.
        if (!inRange) gain_ = std::min(gain_, kCeiling / static_cast<float>(peak));
        const float scale = gain_ / static_cast<float>(unit);
        for (size_t c = 0; c < width; ++c) {
            const long value = std::lrint(static_cast<float>(frame[c]) * scale);
            dst[c] = static_cast<int16_t>(std::clamp<long>(value, INT16_MIN, INT16_MAX));
        }
        gain_ += (1.0f - gain_) * release_;
        if (1.0f - gain_ < kFullGainGap) gain_ = 1.0f;
    }
}
