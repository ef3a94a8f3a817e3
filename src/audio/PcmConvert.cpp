// Layout and rate conversion of 16-bit samples, done once when a sound is loaded.
#include "audio/PcmConvert.h"

#include <new>

namespace {
int16_t sampleAt(const PcmBuffer& pcm, size_t frame, int channel, int targetChannels) {
    const size_t channels = static_cast<size_t>(pcm.layout.channels);
    const int16_t* f = pcm.samples.data() + frame * channels;
    if (static_cast<int>(channels) == targetChannels) return f[channel];
    if (channels == 1) return f[0];
    return static_cast<int16_t>((f[0] + f[1]) / 2);
}
}  // namespace

std::optional<PcmBuffer> convertPcm(const PcmBuffer& source, const SampleLayout& target) {
    if (target.frequency <= 0 || (target.channels != 1 && target.channels != 2))
        return std::nullopt;
    if (source.layout.frequency <= 0 ||
        (source.layout.channels != 1 && source.layout.channels != 2))
        return std::nullopt;
    const uint64_t inFrames = source.frames();
    const uint64_t srcRate = static_cast<uint64_t>(source.layout.frequency);
    const uint64_t dstRate = static_cast<uint64_t>(target.frequency);
    uint64_t outFrames = inFrames;
    if (srcRate != dstRate) {
        outFrames = inFrames * dstRate / srcRate;
        if (inFrames > 0 && outFrames == 0) outFrames = 1;
    }
    if (outFrames > kMaxConvertedSamples / static_cast<uint64_t>(target.channels))
        return std::nullopt;

    PcmBuffer out;
    out.layout = target;
    try {
        out.samples.resize(static_cast<size_t>(outFrames) * static_cast<size_t>(target.channels));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    int16_t* dst = out.samples.data();
    for (uint64_t j = 0; j < outFrames; ++j) {
        // Position in the source as index + fraction / dstRate.
        const uint64_t position = j * srcRate;
        const size_t index = static_cast<size_t>(position / dstRate);
        const int64_t fraction = static_cast<int64_t>(position % dstRate);
        const size_t next = index + 1 < inFrames ? index + 1 : index;
        for (int c = 0; c < target.channels; ++c) {
            const int64_t a = sampleAt(source, index, c, target.channels);
            const int64_t b = sampleAt(source, next, c, target.channels);
            *dst++ = static_cast<int16_t>(a + (b - a) * fraction / static_cast<int64_t>(dstRate));
        }
    }
    return out;
}
