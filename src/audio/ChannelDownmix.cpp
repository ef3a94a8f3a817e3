// Mixing channels down to mono or stereo 16-bit samples.
#include "audio/ChannelDownmix.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace {
// Full scale maps to 32768, clipped to the 16-bit range, so 8 and 16-bit sources come
// back exactly as they were stored.
int16_t toSample(float value) {
    const float scaled = std::clamp(value, -1.0f, 1.0f) * 32768.0f;
    return static_cast<int16_t>(std::clamp(std::lrint(scaled), -32768L, 32767L));
}

ChannelSide sideOf(int code) {
    switch (code) {
        case SF_CHANNEL_MAP_LEFT:
        case SF_CHANNEL_MAP_FRONT_LEFT:
        case SF_CHANNEL_MAP_REAR_LEFT:
        case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER:
        case SF_CHANNEL_MAP_SIDE_LEFT:
        case SF_CHANNEL_MAP_TOP_FRONT_LEFT:
        case SF_CHANNEL_MAP_TOP_REAR_LEFT:
            return ChannelSide::Left;
        case SF_CHANNEL_MAP_RIGHT:
        case SF_CHANNEL_MAP_FRONT_RIGHT:
        case SF_CHANNEL_MAP_REAR_RIGHT:
        case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER:
        case SF_CHANNEL_MAP_SIDE_RIGHT:
        case SF_CHANNEL_MAP_TOP_FRONT_RIGHT:
        case SF_CHANNEL_MAP_TOP_REAR_RIGHT:
            return ChannelSide::Right;
        case SF_CHANNEL_MAP_LFE:
            return ChannelSide::Effects;
        default:
            return ChannelSide::Centre;
    }
}
}  // namespace

std::vector<ChannelSide> channelSides(int channels, const int* map) {
    std::vector<ChannelSide> sides(static_cast<size_t>(std::max(channels, 0)));
    for (size_t i = 0; i < sides.size(); ++i)
        sides[i] = map ? sideOf(map[i]) : i % 2 == 0 ? ChannelSide::Left : ChannelSide::Right;
    return sides;
}

void downmixToPcm(const float* in, size_t frames, const std::vector<ChannelSide>& sides,
                  int16_t* out) {
    const size_t channels = sides.size();
    if (channels <= 2) {
        for (size_t i = 0; i < frames * channels; ++i) out[i] = toSample(in[i]);
        return;
    }
    // Each side's weights, scaled so that they sum to 1: a full-scale signal on every
    // channel stays at full scale, and nothing can pass it.
    constexpr float kCentre = 0.70710678f;
    std::vector<float> left(channels), right(channels);
    float leftSum = 0, rightSum = 0;
    for (size_t c = 0; c < channels; ++c) {
        const ChannelSide side = sides[c];
        left[c] = side == ChannelSide::Left ? 1 : side == ChannelSide::Centre ? kCentre : 0;
        right[c] = side == ChannelSide::Right ? 1 : side == ChannelSide::Centre ? kCentre : 0;
        leftSum += left[c];
        rightSum += right[c];
    }
    if (leftSum == 0 && rightSum == 0) {  // Effects channels only: all of them to both.
        std::fill(left.begin(), left.end(), 1.0f);
        right = left;
        leftSum = rightSum = static_cast<float>(channels);
    } else if (leftSum == 0) {
        left = right, leftSum = rightSum;
    } else if (rightSum == 0) {
        right = left, rightSum = leftSum;
    }
    for (size_t c = 0; c < channels; ++c) {
        left[c] /= leftSum;
        right[c] /= rightSum;
    }
    for (size_t f = 0; f < frames; ++f) {
        const float* frame = in + f * channels;
        float l = 0, r = 0;
        for (size_t c = 0; c < channels; ++c) {
            l += frame[c] * left[c];
            r += frame[c] * right[c];
        }
        out[2 * f] = toSample(l);
        out[2 * f + 1] = toSample(r);
    }
}
