// Layout and rate conversion of 16-bit samples. The rate goes through libsoxr at its
// high quality (flat to 0.91 of the lower Nyquist frequency, stopband far below 16-bit
// noise) without dither, so the same input always gives the same samples. Channels are
// mapped on the side that holds fewer frames: stereo is averaged to mono before the
// rate changes, mono is widened to stereo after, in place.
#include "audio/PcmConvert.h"

#include <soxr.h>

#include <algorithm>
#include <new>
#include <vector>

#include "audio/SampleBudget.h"

namespace {
bool playableLayout(const SampleLayout& layout) {
    return layout.frequency > 0 && (layout.channels == 1 || layout.channels == 2);
}

void setFailure(std::string* failure, const std::string& text) {
    if (failure) *failure = text;
}

// Averages each stereo frame to one sample.
std::vector<int16_t> downmix(const PcmBuffer& stereo) {
    std::vector<int16_t> mono(stereo.frames());
    const int16_t* in = stereo.samples.data();
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = static_cast<int16_t>((in[2 * i] + in[2 * i + 1]) / 2);
    return mono;
}

// The first `frames` samples of `samples` are mono; spreads them to stereo frames,
// from the end so that nothing is overwritten before it is read.
void widenInPlace(std::vector<int16_t>& samples, size_t frames) {
    for (size_t i = frames; i-- > 0;) {
        samples[2 * i] = samples[i];
        samples[2 * i + 1] = samples[2 * i];
    }
}

// The resampler's work per input frame grows with the ratio of the rates; past this
// ratio the input is first averaged down by a whole factor, so that an absurd source
// rate costs no more than a high one.
constexpr int kMaxResampleRatio = 384;

// Averages each run of `factor` frames (the last run may be shorter) to one frame.
std::vector<int16_t> averageDown(const int16_t* in, size_t frames, int channels, size_t factor) {
    const size_t c = static_cast<size_t>(channels);
    std::vector<int16_t> out(((frames + factor - 1) / factor) * c);
    for (size_t f = 0; f < frames; f += factor) {
        const size_t run = std::min(factor, frames - f);
        for (size_t k = 0; k < c; ++k) {
            int64_t sum = 0;
            for (size_t i = 0; i < run; ++i) sum += in[(f + i) * c + k];
            out[f / factor * c + k] = static_cast<int16_t>(sum / static_cast<int64_t>(run));
        }
    }
    return out;
}

// Resamples `frames` frames of `channels` interleaved samples into exactly `outFrames`
// frames (the resampler's tail, if it gives fewer, is silence).
bool resample(const int16_t* in, size_t frames, int channels, int fromRate, int toRate,
              int16_t* out, size_t outFrames) {
    if (fromRate == toRate || frames == 0) {
        std::copy(in, in + frames * static_cast<size_t>(channels), out);
        return true;
    }
    double rate = fromRate;
    std::vector<int16_t> averaged;
    if (fromRate / toRate > kMaxResampleRatio) {
        const size_t factor = static_cast<size_t>(fromRate / toRate / kMaxResampleRatio + 1);
        averaged = averageDown(in, frames, channels, factor);
        in = averaged.data();
        frames = averaged.size() / static_cast<size_t>(channels);
        rate = static_cast<double>(fromRate) / static_cast<double>(factor);
    }
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    io.flags |= SOXR_NO_DITHER;
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    size_t done = 0;
    const soxr_error_t error =
        soxr_oneshot(rate, toRate, static_cast<unsigned>(channels), in, frames, nullptr, out,
                     outFrames, &done, &io, &quality, nullptr);
    if (error) return false;
    std::fill(out + done * static_cast<size_t>(channels),
              out + outFrames * static_cast<size_t>(channels), int16_t{0});
    return true;
}
}  // namespace

uint64_t convertedFrameCount(uint64_t frames, int fromRate, int toRate) {
    if (fromRate == toRate || fromRate <= 0 || toRate <= 0) return frames;
    const uint64_t from = static_cast<uint64_t>(fromRate);
    const uint64_t out = (frames * static_cast<uint64_t>(toRate) + from / 2) / from;
    return frames > 0 && out == 0 ? 1 : out;
}

std::shared_ptr<const PcmBuffer> convertPcm(const PcmBuffer& source, const SampleLayout& target,
                                            std::string* failure) {
    if (!playableLayout(source.layout) || !playableLayout(target)) {
        setFailure(failure, "a sample layout the mixer does not play");
        return nullptr;
    }
    const size_t inFrames = source.frames();
    const uint64_t outFrames =
        convertedFrameCount(inFrames, source.layout.frequency, target.frequency);
    const uint64_t outBytes = outFrames * static_cast<uint64_t>(target.channels) * 2;
    if (outBytes > SIZE_MAX || !SampleBudget::reserve(static_cast<size_t>(outBytes))) {
        setFailure(failure, SampleBudget::refusal(outBytes, target.frequency));
        return nullptr;
    }
    const size_t bytes = static_cast<size_t>(outBytes);
    PcmBuffer out;
    out.layout = target;
    bool ok = false;
    const char* why = "out of memory while converting";
    try {
        out.samples.resize(static_cast<size_t>(outFrames) * static_cast<size_t>(target.channels));
        const bool toMono = source.layout.channels == 2 && target.channels == 1;
        const bool toStereo = source.layout.channels == 1 && target.channels == 2;
        std::vector<int16_t> mono;
        if (toMono) mono = downmix(source);
        const int16_t* in = toMono ? mono.data() : source.samples.data();
        const int channels = toMono || toStereo ? 1 : target.channels;
        ok = resample(in, inFrames, channels, source.layout.frequency, target.frequency,
                      out.samples.data(), static_cast<size_t>(outFrames));
        if (!ok) why = "the resampler failed";
        if (ok && toStereo) widenInPlace(out.samples, static_cast<size_t>(outFrames));
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) {
        SampleBudget::release(bytes);
        setFailure(failure, why);
        return nullptr;
    }
    return shareCharged(std::move(out), bytes);
}
