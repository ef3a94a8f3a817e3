// Sample formats of the sound layer: the layout decoded sounds are kept in, the output
// format of the mixer, and a block of 16-bit samples in one of those layouts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// How stored samples are laid out: rate and interleaved channel count (1 or 2).
struct SampleLayout {
    int frequency = 44100;
    int channels = 2;
    bool operator==(const SampleLayout&) const = default;
};

// What the mixer produces: the layout plus 8-bit (unsigned) or 16-bit (signed) samples.
struct OutputFormat {
    SampleLayout layout;
    int bits = 16;
    size_t frameBytes() const {
        return static_cast<size_t>(layout.channels) * static_cast<size_t>(bits / 8);
    }
};

// Interleaved signed 16-bit samples. A sound converted to another rate also holds the
// frames a looping voice plays in place of its first and its last `seamFrames()`
// frames: the conversion of the sound as a cycle, continuous across the wrap.
struct PcmBuffer {
    SampleLayout layout;
    std::vector<int16_t> samples;
    std::vector<int16_t> loopHead, loopTail;
    size_t frames() const { return samples.size() / static_cast<size_t>(layout.channels); }
    size_t seamFrames() const { return loopHead.size() / static_cast<size_t>(layout.channels); }
};
