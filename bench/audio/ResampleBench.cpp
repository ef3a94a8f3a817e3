// Sound load benchmark: the rate conversion done when a sound loads, in milliseconds per
// second of source audio (median of repeated runs), for our converter beside plain
// linear interpolation (the converter sounds used before) and SDL's audio stream; then
// the quality each gives (worst tone level up to 0.45 of the lower rate, worst alias of
// a tone above the new Nyquist frequency); then a whole load of a long WAV.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "audio/PcmConvert.h"
#include "audio/Sound.h"

namespace {
using Converter = std::function<std::vector<int16_t>(const PcmBuffer&, int)>;

// Linear interpolation between neighbouring frames, mono only.
std::vector<int16_t> linear(const PcmBuffer& in, int toRate) {
    const uint64_t from = static_cast<uint64_t>(in.layout.frequency);
    const uint64_t to = static_cast<uint64_t>(toRate);
    const uint64_t frames = in.samples.size();
    // The length rounds down, which keeps every `index` below `frames`. The products need 64 bits:
    // 480,000 frames times 11,025 is already past 32.
    std::vector<int16_t> out(frames * to / from);
    for (uint64_t j = 0; j < out.size(); ++j) {
        // Positions count in 1/`to` of an input frame, so no rounding error builds up. From 22050
        // to 44100, output 3 is at 66150: index 1, remainder 22050, halfway between samples 1 and
        // 2.
        const uint64_t position = j * from;
        const size_t index = static_cast<size_t>(position / to);
        // The last input frame has no right neighbour and is held.
        const size_t next = index + 1 < frames ? index + 1 : index;
        const int64_t fraction = static_cast<int64_t>(position % to);
        const int64_t a = in.samples[index], b = in.samples[next];
        out[j] = static_cast<int16_t>(a + (b - a) * fraction / static_cast<int64_t>(to));
    }
    return out;
}

// Lengths passed to SDL are in bytes, two per mono sample. An empty result means that no stream
// could be made or nothing could be read.
std::vector<int16_t> sdlStream(const PcmBuffer& in, int toRate) {
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, 1, in.layout.frequency, AUDIO_S16SYS, 1, toRate);
    std::vector<int16_t> out;
    if (!stream) return out;
    SDL_AudioStreamPut(stream, in.samples.data(), static_cast<int>(in.samples.size() * 2));
    // Without the flush the stream keeps back the tail of the input and the result comes out
    // short.
    SDL_AudioStreamFlush(stream);
    out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / 2);
    const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * 2));
    out.resize(static_cast<size_t>(std::max(got, 0)) / 2);
    SDL_FreeAudioStream(stream);
    return out;
}

// A refused conversion becomes an empty vector, which `levelDb` rates at -999.
std::vector<int16_t> ours(const PcmBuffer& in, int toRate) {
    const auto out = convertPcm(in, SampleLayout{toRate, 1});
    return out ? out->samples : std::vector<int16_t>{};
}

// The order must match the column headings that `speed` and `quality` print.
const struct {
    const char* name;
    Converter convert;
} kConverters[] = {{"ours", ours}, {"linear", linear}, {"SDL stream", sdlStream}};

// Peak amplitude of the test tones and the 0 dB reference of `levelDb`; about 6 dB under 16-bit
// full scale, so a converter's overshoot has room before it clips.
constexpr double kLevel = 16000;

PcmBuffer tone(int rate, double frequency, double seconds) {
    PcmBuffer pcm;
    pcm.layout = SampleLayout{rate, 1};
    const int frames = static_cast<int>(rate * seconds);
    for (int i = 0; i < frames; ++i)
        pcm.samples.push_back(static_cast<int16_t>(
            std::lround(kLevel * std::sin(2 * std::numbers::pi * frequency * i / rate))));
    return pcm;
}

// The level of the middle of `samples` relative to the tone's, in dB.
double levelDb(const std::vector<int16_t>& samples) {
    if (samples.size() < 10) return -999;
    double sum = 0;
    size_t n = 0;
    // The first and last fifth are left out, so that a converter's run-in and run-out at the ends
    // don't count: of 5,000 samples, 1,000 to 3,999 are measured.
    for (size_t i = samples.size() / 5; i < samples.size() - samples.size() / 5; ++i, ++n)
        sum += static_cast<double>(samples[i]) * samples[i];
    const double rms = std::sqrt(sum / static_cast<double>(n));
    // A sine's RMS is its peak over the square root of 2, so an unchanged tone gives 0 dB and a
    // halved one about -6. The 1e-3 floor keeps silence out of the logarithm, at about -141 dB.
    return 20 * std::log10(std::max(rms, 1e-3) / (kLevel / std::sqrt(2.0)));
}

// Calls `work` seven times, so it must be repeatable; the odd count makes the middle element a
// true median.
double medianMs(const std::function<void()>& work) {
    std::vector<double> ms;
    for (int run = 0; run < 7; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void speed() {
    std::printf("conversion time, ms per second of source audio (mono, median of 7)\n");
    std::printf("%-18s %10s %10s %12s\n", "rates", "ours", "linear", "SDL stream");
    const struct {
        int from, to;
    } rates[] = {{8000, 44100}, {22050, 44100}, {1000, 48000}, {44100, 22050}, {48000, 11025}};
    for (const auto& r : rates) {
        const double seconds = 10;
        // Built outside the timed work, so only the conversion is measured.
        const PcmBuffer in = tone(r.from, 0.1 * r.from, seconds);
        std::printf("%7d -> %-7d", r.from, r.to);
        for (const auto& c : kConverters)
            std::printf(" %10.3f", medianMs([&] { c.convert(in, r.to); }) / seconds);
        std::printf("\n");
    }
}

void quality() {
    std::printf("\nworst tone level up to 0.45 x the lower rate, dB (0 is flat)\n");
    std::printf("%-18s %10s %10s %12s\n", "rates", "ours", "linear", "SDL stream");
    const struct {
        int from, to;
    } rates[] = {{1000, 44100}, {11025, 44100}, {44100, 11025}, {48000, 8000}};
    for (const auto& r : rates) {
        std::printf("%7d -> %-7d", r.from, r.to);
        const int lower = std::min(r.from, r.to);
        for (const auto& c : kConverters) {
            double worst = 0;
            // The bound sits just over 0.45 because the repeated 0.01 steps gather rounding error
            // that could drop the last tone.
            for (double share = 0.01; share <= 0.4501; share += 0.01) {
                const double db = levelDb(c.convert(tone(r.from, share * lower, 0.5), r.to));
                // Compared by size but kept with its sign, so a boost counts as much as a loss.
                if (std::abs(db) > std::abs(worst)) worst = db;
            }
            std::printf(" %10.2f", worst);
        }
        std::printf("\n");
    }
    std::printf("\nworst alias of tones from 0.55 x the new rate to the old Nyquist, dB\n");
    std::printf("%-18s %10s %10s %12s\n", "rates", "ours", "linear", "SDL stream");
    const struct { int from, to; } down[] = {{44100, 11025}, {48000, 8000}, {22050, 11025}};
    for (const auto& r : down) {
        std::printf("%7d -> %-7d", r.from, r.to);
        for (const auto& c : kConverters) {
            double worst = -999;
            // These tones lie above the new Nyquist frequency, so whatever is left in the output
            // is alias: at 44100 to 11025, 6063.75 Hz folds to 4961.25 Hz. The loudest is the
            // worst.
            for (double f = 0.55 * r.to; f < 0.5 * r.from; f += 100)
                worst = std::max(worst, levelDb(c.convert(tone(r.from, f, 0.5), r.to)));
            std::printf(" %10.1f", worst);
        }
        std::printf("\n");
    }
}

// A 13-minute 8-bit mono WAV at 8 kHz, loaded for 44.1 kHz stereo output.
void longLoad() {
    // One byte per frame, so this is also the size of the data chunk: 6,240,000.
    const uint32_t frames = 13 * 60 * 8000;
    // A 44-byte PCM header; 0x40, 0x1F is 8000 in little-endian order, as sample rate and again as
    // byte rate. The zeros at 4 and 40 are filled in below.
    std::vector<uint8_t> wav = {'R', 'I', 'F',  'F',  0,   0,   0,    0,    'W', 'A', 'V',
                                'E', 'f', 'm',  't',  ' ', 16,  0,    0,    0,   1,   0,
                                1,   0,   0x40, 0x1F, 0,   0,   0x40, 0x1F, 0,   0,   1,
                                0,   8,   0,    'd',  'a', 't', 'a',  0,    0,   0,   0};
    for (int i = 0; i < 4; ++i) {
        // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
        wav[4 + i] = static_cast<uint8_t>((frames + 36) >> (8 * i));
        wav[40 + i] = static_cast<uint8_t>(frames >> (8 * i));
    }
    for (uint32_t i = 0; i < frames; ++i)
        wav.push_back(static_cast<uint8_t>(128 + 60 * std::sin(i * 0.05)));
    Sound sound;
    bool loaded = false;
    // The same `sound` is loaded again on each run; `loaded` and the size printed below come from
    // the last one.
    const double ms = medianMs([&] {
        loaded = sound.loadSound(wav.data(), wav.size(), {44100, 2});
    });
    std::printf("\n13-minute 8 kHz mono WAV (%.1f MB) to 44.1 kHz stereo: %s, %.0f ms, %.0f MiB\n",
                static_cast<double>(wav.size()) / 1e6, loaded ? "loaded" : "refused", ms,
                loaded ? static_cast<double>(sound.samples()->samples.size()) * 2 / (1 << 20) : 0);
}
}  // namespace

int main() {
    speed();
    quality();
    longLoad();
    return 0;
}
