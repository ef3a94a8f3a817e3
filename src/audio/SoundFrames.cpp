// Reading a frame source in steps, each step charged to the sample budget before it is
// kept and rounded to 16 bits as it comes.
#include "audio/SoundFrames.h"

#include <algorithm>
#include <new>

#include "audio/SampleBudget.h"

namespace {
// Samples read per step: a few thousand frames, fewer for many channels.
constexpr size_t kStepSamples = 1 << 16;
// The most that a file's bytes may expand to as decoded samples (silence in Opus comes
// near a thousand times).
constexpr uint64_t kMostExpansion = 4096;
}  // namespace

std::optional<PcmBuffer> decodeFrames(FrameSource& source, uint64_t maxFrames, int minRate,
                                      BudgetHold& hold, std::string& failure) {
    if (source.channels <= 0) {
        failure = "0 channels";
        return std::nullopt;
    }
    if (source.rate < minRate) {
        failure = "a sample rate of " + std::to_string(source.rate) + " Hz (the least is " +
                  std::to_string(minRate) + " Hz)";
        return std::nullopt;
    }
    const size_t channels = static_cast<size_t>(source.channels);
    const int outChannels = downmixedChannels(source.channels);
    // A length the headers state is checked against the budget before anything decodes,
    // so that an hour of music is refused at once; a length no codec could pack into the
    // file is damage, and the frames the file really gives decide.
    const uint64_t frameBytes = static_cast<uint64_t>(outChannels) * sizeof(int16_t);
    const uint64_t stated = std::min(source.statedFrames, maxFrames);
    const bool plausible = stated / kMostExpansion <= source.fileBytes / frameBytes;
    const uint64_t expected = plausible ? stated : 0;
    const size_t room = SampleBudget::limitBytes() -
                        std::min(SampleBudget::limitBytes(), SampleBudget::usedBytes());
    if (expected > room / frameBytes) {
        failure = SampleBudget::refusal(expected * frameBytes, source.rate);
        return std::nullopt;
    }
    PcmBuffer pcm;
    pcm.layout = SampleLayout{source.rate, outChannels};
    const size_t stepFrames = std::max<size_t>(1, kStepSamples / channels);
    try {
        pcm.samples.reserve(static_cast<size_t>(expected) * static_cast<size_t>(outChannels));
        std::vector<float> step(stepFrames * channels);
        uint64_t frames = 0;
        while (frames < maxFrames) {
            const size_t wanted =
                static_cast<size_t>(std::min<uint64_t>(stepFrames, maxFrames - frames));
            const size_t got = std::min(wanted, source.read(step.data(), wanted));
            if (got == 0) break;
            if (!hold.grow(got * frameBytes)) {
                failure = SampleBudget::refusal((frames + got) * frameBytes, source.rate);
                return std::nullopt;
            }
            const size_t at = pcm.samples.size();
            pcm.samples.resize(at + got * static_cast<size_t>(outChannels));
            downmixToPcm(step.data(), got, source.sides, pcm.samples.data() + at);
            frames += got;
        }
    } catch (const std::bad_alloc&) {
        failure = "out of memory";
        return std::nullopt;
    }
    return pcm;
}
