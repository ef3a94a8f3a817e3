// Layout and rate conversion of 16-bit samples. The rate goes through libsoxr at its
// high quality (flat to 0.91 of the lower Nyquist frequency, stopband far below 16-bit
// noise) without dither, so the same input always gives the same samples. Channels are
// mapped on the side that holds fewer frames: stereo is averaged to mono before the
// rate changes, mono is widened to stereo after, in place. The ratio is exactly that of
// the frame counts, so a loop lasts a whole number of output frames; the seam of a
// looping voice is converted once more from the sound taken as a cycle.
#include "audio/PcmConvert.h"

#include <soxr.h>

#include <algorithm>
#include <new>
#include <numeric>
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

// Resamples `frames` frames at `inRate` into exactly `outFrames` frames at `outRate`
// (the resampler's tail, if it gives fewer, is silence).
bool soxrResample(const int16_t* in, size_t frames, int channels, double inRate, double outRate,
                  int16_t* out, size_t outFrames) {
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    io.flags |= SOXR_NO_DITHER;
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    size_t done = 0;
    const soxr_error_t error =
        soxr_oneshot(inRate, outRate, static_cast<unsigned>(channels), in, frames, nullptr, out,
                     outFrames, &done, &io, &quality, nullptr);
    if (error) return false;
    std::fill(out + done * static_cast<size_t>(channels),
              out + outFrames * static_cast<size_t>(channels), int16_t{0});
    return true;
}

bool averagedFirst(int fromRate, int toRate) {
    return fromRate / toRate > kMaxResampleRatio;
}

// Resamples `frames` frames of `channels` interleaved samples into exactly `outFrames`
// frames, at the ratio of the two counts.
bool resample(const int16_t* in, size_t frames, int channels, int fromRate, int toRate,
              int16_t* out, size_t outFrames) {
    if (fromRate == toRate || frames == 0) {
        std::copy(in, in + frames * static_cast<size_t>(channels), out);
        return true;
    }
    if (!averagedFirst(fromRate, toRate))
        return soxrResample(in, frames, channels, static_cast<double>(frames),
                            static_cast<double>(outFrames), out, outFrames);
    const size_t factor = static_cast<size_t>(fromRate / toRate / kMaxResampleRatio + 1);
    const std::vector<int16_t> averaged = averageDown(in, frames, channels, factor);
    return soxrResample(averaged.data(), averaged.size() / static_cast<size_t>(channels), channels,
                        static_cast<double>(fromRate) / static_cast<double>(factor), toRate, out,
                        outFrames);
}

// The input frames each seam patch covers, and the input frames of context beyond it;
// both far more than the resampler's filter reaches.
constexpr uint64_t kSeamInputFrames = 1024;
constexpr uint64_t kSeamContextFrames = 1024;

// The frames of each seam patch for `frames` frames converted to `outFrames`: none when
// the rate stays or the input is first averaged down.
size_t seamFramesFor(size_t frames, uint64_t outFrames, int fromRate, int toRate) {
    if (fromRate == toRate || frames == 0 || averagedFirst(fromRate, toRate)) return 0;
    const uint64_t wanted = (kSeamInputFrames * outFrames + frames - 1) / frames;
    return static_cast<size_t>(std::min<uint64_t>(outFrames / 2, wanted));
}

// The patches around the wrap of a loop of `frames` frames converted to `outFrames`:
// the sound repeated as a cycle is converted from a point whose output frame is whole,
// through the end of a pass and into the next, and the frames on either side of the
// wrap are taken.
bool seamPatches(const int16_t* in, size_t frames, int channels, uint64_t outFrames, size_t patch,
                 std::vector<int16_t>& head, std::vector<int16_t>& tail) {
    const size_t width = static_cast<size_t>(channels);
    const uint64_t n = frames;
    const uint64_t patchIn = (patch * n + outFrames - 1) / outFrames;
    const uint64_t wanted = patchIn + kSeamContextFrames;
    // Input frames whose output time is a whole frame come every `step` frames.
    const uint64_t step = n / std::gcd(n, outFrames);
    const uint64_t start = n > wanted ? (n - wanted) / step * step : 0;
    const uint64_t wrap = (start + wanted + n - 1) / n * n;  // A wrap, late enough.
    const uint64_t length = wrap - start + wanted;
    const uint64_t extendedOut = length * outFrames / n;
    const uint64_t wrapOut = (wrap - start) * outFrames / n;
    std::vector<int16_t> cycle(static_cast<size_t>(length) * width);
    for (uint64_t i = 0; i < length; ++i)
        std::copy_n(in + ((start + i) % n) * width, width, cycle.data() + i * width);
    std::vector<int16_t> converted(static_cast<size_t>(extendedOut) * width);
    if (!soxrResample(cycle.data(), static_cast<size_t>(length), channels, static_cast<double>(n),
                      static_cast<double>(outFrames), converted.data(),
                      static_cast<size_t>(extendedOut)))
        return false;
    const int16_t* at = converted.data() + wrapOut * width;
    tail.assign(at - patch * width, at);
    head.assign(at, at + patch * width);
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
    const size_t seam =
        seamFramesFor(inFrames, outFrames, source.layout.frequency, target.frequency);
    const uint64_t outBytes = (outFrames + 2 * seam) * static_cast<uint64_t>(target.channels) * 2;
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
        if (ok && seam > 0)
            ok = seamPatches(in, inFrames, channels, outFrames, seam, out.loopHead, out.loopTail);
        if (!ok) why = "the resampler failed";
        if (ok && toStereo) {
            widenInPlace(out.samples, static_cast<size_t>(outFrames));
            out.loopHead.resize(2 * seam);
            out.loopTail.resize(2 * seam);
            widenInPlace(out.loopHead, seam);
            widenInPlace(out.loopTail, seam);
        }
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
