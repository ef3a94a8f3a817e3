// Turning decoded frames of any channel count into 16-bit mono or stereo: mono and
// stereo keep their channels, more channels are mixed to left and right by where each
// one sits (centre to both sides, low-frequency effects left out), scaled so that no
// sum can pass full scale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A channel's place, as far as mixing down needs it.
enum class ChannelSide { Left, Right, Centre, Effects };

// The places of `channels` channels: from the file's channel map where it has one
// (libsndfile's SF_CHANNEL_MAP_* codes), else alternately left and right.
std::vector<ChannelSide> channelSides(int channels, const int* map);

// Rounds `frames` frames of float samples (full scale 1.0, clamped) to 16 bits, mixing
// them down when `sides` holds more than two channels; writes
// `downmixedChannels(sides.size())` samples a frame.
void downmixToPcm(const float* in, size_t frames, const std::vector<ChannelSide>& sides,
                  int16_t* out);

// The channel count `downmixToPcm` writes for `channels` input channels.
inline int downmixedChannels(int channels) {
    return channels == 1 ? 1 : 2;
}
