// Every sound format and encoding a maker may ship, made here with sox (opusenc for
// Opus, libsndfile for RF64) from one generated signal, each decoded by the runtime
// and held against sox's own decoding (opusdec's for Opus) of the same file by level
// and correlation, at the file's rate, with more than two channels mixed down.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>

#include "audio/AudioFixtures.h"
#include "audio/SampleBudget.h"
#include "audio/SoundDecoder.h"
#include "support/TestGame.h"

namespace {
using namespace audio_fixtures;

struct Format {
    const char* name;
    int rate;
    int channels;
    const char* file;    // The encoded file's name; its ending tells sox the format.
    const char* encode;  // sox's options for the encoded file; "opus" and "rf64" are ours.
    int maxLag;          // Decoders of lossy formats may start a few frames apart.
    double minCorrelation;
    double maxLevelDb;  // Largest difference of level.
};

const Format kFormats[] = {
    {"8-bit unsigned WAVE", 11025, 1, "a.wav", "-b 8 -e unsigned-integer", 0, 0.9999, 0.05},
    {"16-bit WAVE", 22050, 2, "a.wav", "-b 16", 0, 0.99999, 0.01},
    {"24-bit WAVE (extensible)", 44100, 2, "a.wav", "-b 24", 0, 0.99999, 0.01},
    {"32-bit integer WAVE", 48000, 1, "a.wav", "-b 32", 0, 0.99999, 0.01},
    {"32-bit float WAVE", 22050, 2, "a.wav", "-e floating-point -b 32", 0, 0.99999, 0.01},
    {"64-bit float WAVE", 8000, 1, "a.wav", "-e floating-point -b 64", 0, 0.99999, 0.01},
    {"A-law WAVE", 8000, 1, "a.wav", "-e a-law", 0, 0.9999, 0.05},
    {"\xC2\xB5-law WAVE", 8000, 1, "a.wav", "-e u-law", 0, 0.9999, 0.05},
    {"IMA ADPCM WAVE", 22050, 2, "a.wav", "-e ima-adpcm", 0, 0.9999, 0.05},
    {"MS-ADPCM WAVE", 11025, 1, "a.wav", "-e ms-adpcm", 0, 0.9999, 0.05},
    {"GSM 6.10 WAVE", 8000, 1, "a.wav", "-e gsm-full-rate", 0, 0.999, 0.1},
    {"four channels at 96 kHz", 96000, 4, "a.wav", "-b 16", 0, 0.99999, 0.01},
    {"5.1 channels", 48000, 6, "a.wav", "-b 16", 0, 0.99999, 0.01},
    {"RF64", 44100, 2, "a.wav", "rf64", 0, 0.99999, 0.01},
    {"AIFF", 44100, 2, "a.aiff", "-b 16", 0, 0.99999, 0.01},
    {"FLAC", 44100, 2, "a.flac", "-b 16", 0, 0.99999, 0.01},
    {"24-bit FLAC at 96 kHz", 96000, 1, "a.flac", "-b 24", 0, 0.99999, 0.01},
    {"Ogg Vorbis", 44100, 2, "a.ogg", "", 0, 0.999, 0.1},
    {"Ogg Vorbis mono", 22050, 1, "a.ogg", "", 0, 0.999, 0.1},
    {"Ogg Vorbis 5.1", 48000, 6, "a.ogg", "", 0, 0.999, 0.1},
    {"Opus", 48000, 2, "a.opus", "opus", 400, 0.99, 0.2},
    {"MP3", 44100, 2, "a.mp3", "", 3000, 0.99, 0.2},
};

bool run(const std::string& command) {
    return std::system((command + " 2>/dev/null").c_str()) == 0;
}

std::vector<int16_t> littleEndianSamples(const std::string& bytes) {
    std::vector<int16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                      static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return out;
}

// Writes 16-bit PCM samples as an RF64 file through libsndfile.
bool writeRf64(const std::string& path, const std::vector<int16_t>& samples, int rate,
               int channels) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const bool written = sf_writef_short(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

// Channel 0 of interleaved samples.
std::vector<double> firstChannel(const std::vector<int16_t>& samples, int channels) {
    std::vector<double> out;
    for (size_t i = 0; i < samples.size(); i += static_cast<size_t>(channels))
        out.push_back(samples[i]);
    return out;
}

struct Match {
    double correlation = -1;
    double levelDb = 0;
    int lag = 0;
};

// The best normalised correlation of `got` against `reference` over lags up to `maxLag`,
// with the difference of their levels (RMS, in dB) over the frames compared.
Match compare(const std::vector<double>& got, const std::vector<double>& reference, int maxLag) {
    Match best;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double gr = 0, gg = 0, rr = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            const long j = static_cast<long>(i) + lag;
            if (j < 0 || j >= static_cast<long>(reference.size())) continue;
            gr += got[i] * reference[static_cast<size_t>(j)];
            gg += got[i] * got[i];
            rr += reference[static_cast<size_t>(j)] * reference[static_cast<size_t>(j)];
        }
        if (gg == 0 || rr == 0) continue;
        const double correlation = gr / std::sqrt(gg * rr);
        if (correlation > best.correlation) best = {correlation, 10 * std::log10(gg / rr), lag};
    }
    return best;
}

TEST(SoundFormats, EachDecodesAsItsReferenceDecoderDoes) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        TempDir dir;
        const std::string source = dir.path() + "source.wav";
        const std::string encoded = dir.path() + f.file;
        const std::string reference = dir.path() + "reference.raw";
        const std::string rate = std::to_string(f.rate);
        // A sweep and a tone, the same on every channel, at about -10 dB.
        ASSERT_TRUE(run("sox -n -r " + rate + " -b 24 -c 1 '" + dir.path() +
                        "mono.wav' synth 0.4 sine 220-3000 sine mix 660 gain -3"));
        ASSERT_TRUE(run("sox '" + dir.path() + "mono.wav' '" + source + "' channels " +
                        std::to_string(f.channels)));
        const std::string encodeArgs = f.encode;
        if (encodeArgs == "opus") {
            ASSERT_TRUE(run("opusenc --quiet '" + source + "' '" + encoded + "'"));
            ASSERT_TRUE(run("opusdec --quiet --rate 48000 '" + encoded + "' '" + dir.path() +
                            "reference.wav'"));
            ASSERT_TRUE(run("sox '" + dir.path() + "reference.wav' -t raw -e signed -b 16 '" +
                            reference + "'"));
        } else if (encodeArgs == "rf64") {
            ASSERT_TRUE(run("sox -D '" + source + "' -t raw -e signed -b 16 '" + reference + "'"));
            ASSERT_TRUE(writeRf64(encoded, littleEndianSamples(dir.read("reference.raw")), f.rate,
                                  f.channels));
        } else {
            ASSERT_TRUE(run("sox -D '" + source + "' " + encodeArgs + " '" + encoded + "'"));
            ASSERT_TRUE(run("sox -D '" + encoded + "' -t raw -e signed -b 16 '" + reference + "'"));
        }
        const std::string bytes = dir.read(f.file);
        ASSERT_FALSE(bytes.empty());

        BudgetHold hold;
        std::string failure;
        const std::optional<PcmBuffer> pcm = decodeSound(
            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), hold, failure);
        ASSERT_TRUE(pcm) << failure;
        EXPECT_EQ(pcm->layout, (SampleLayout{f.rate, f.channels == 1 ? 1 : 2}));
        const int referenceChannels = encodeArgs == "opus" ? 2 : f.channels;
        const std::vector<double> expected =
            firstChannel(littleEndianSamples(dir.read("reference.raw")), referenceChannels);
        const std::vector<double> got = firstChannel(pcm->samples, pcm->layout.channels);
        // The frames the signal has: a "fact" chunk trims the padding of an ADPCM file's
        // last block, which sox decodes too.
        EXPECT_NEAR(static_cast<double>(got.size()), 0.4 * f.rate, 2.0 * f.maxLag + 1);
        const Match match = compare(got, expected, f.maxLag);
        EXPECT_GE(match.correlation, f.minCorrelation) << "at lag " << match.lag;
        EXPECT_NEAR(match.levelDb, 0.0, f.maxLevelDb);
    }
}

// A tone on one channel of six comes out where that channel sits: front left and right
// on their sides, centre on both, low-frequency effects nowhere; WAVE and Vorbis order
// their channels differently.
TEST(SoundFormats, ChannelsMixDownByWhereTheySit) {
    enum Side { LeftOnly, RightOnly, Both, Neither };
    struct Case {
        const char* file;
        int channel;  // 1-based, as sox counts.
        Side side;
    } cases[] = {
        {"a.wav", 1, LeftOnly},  {"a.wav", 2, RightOnly}, {"a.wav", 3, Both},
        {"a.wav", 4, Neither},   {"a.wav", 5, LeftOnly},  {"a.ogg", 2, Both},
        {"a.ogg", 3, RightOnly}, {"a.ogg", 4, LeftOnly},  {"a.ogg", 6, Neither},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << ", channel " << c.channel);
        TempDir dir;
        std::string remix;
        for (int i = 1; i <= 6; ++i) remix += i == c.channel ? " 1" : " 0";
        ASSERT_TRUE(run("sox -n -r 48000 -b 16 -c 1 '" + dir.path() +
                        "mono.wav' synth 0.3 sine 440 gain -6"));
        ASSERT_TRUE(
            run("sox '" + dir.path() + "mono.wav' '" + dir.path() + c.file + "' remix" + remix));
        const std::string bytes = dir.read(c.file);
        BudgetHold hold;
        std::string failure;
        const std::optional<PcmBuffer> pcm = decodeSound(
            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), hold, failure);
        ASSERT_TRUE(pcm) << failure;
        ASSERT_EQ(pcm->layout.channels, 2);
        double left = 0, right = 0;
        for (size_t i = 0; i + 1 < pcm->samples.size(); i += 2) {
            left += std::abs(pcm->samples[i]);
            right += std::abs(pcm->samples[i + 1]);
        }
        const double quiet = 1e-3 * static_cast<double>(pcm->frames()) * 16000;
        EXPECT_EQ(left > quiet, c.side == LeftOnly || c.side == Both) << left;
        EXPECT_EQ(right > quiet, c.side == RightOnly || c.side == Both) << right;
        if (c.side == Both) {
            EXPECT_NEAR(left / right, 1.0, 0.01);
        }
    }
}
}  // namespace
