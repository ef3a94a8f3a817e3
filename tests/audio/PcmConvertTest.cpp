// Rate conversion measured as a listener would: tones keep their level up to 0.45 of
// the lower rate, and tones above the new Nyquist frequency leave nothing behind; and
// the sample budget that every converted sound and voice is charged to.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "audio/AudioFixtures.h"
#include "audio/Mixer.h"
#include "audio/PcmConvert.h"
#include "audio/SampleBudget.h"
#include "audio/Sound.h"

namespace {
using namespace audio_fixtures;

constexpr double kToneLevel = 16000;

// A sine tone (or silence at 0 Hz) on each channel, one second unless `frames` is given.
PcmBuffer tones(int rate, std::vector<double> frequencies, int frames = 0) {
    PcmBuffer pcm;
    pcm.layout = SampleLayout{rate, static_cast<int>(frequencies.size())};
    for (int i = 0; i < (frames ? frames : rate); ++i)
        for (double f : frequencies)
            pcm.samples.push_back(static_cast<int16_t>(
                std::lround(kToneLevel * std::sin(2 * std::numbers::pi * f * i / rate))));
    return pcm;
}

// The level of one channel relative to the tone's, in dB, over the middle of the sound
// (the ends hold the resampler's start and stop).
double levelDb(const PcmBuffer& pcm, int channel) {
    const size_t frames = pcm.frames();
    double sum = 0;
    size_t n = 0;
    for (size_t i = frames / 5; i < frames - frames / 5; ++i, ++n) {
        const double s = pcm.samples[i * static_cast<size_t>(pcm.layout.channels) +
                                     static_cast<size_t>(channel)];
        sum += s * s;
    }
    const double rms = std::sqrt(sum / static_cast<double>(n));
    return 20 * std::log10(std::max(rms, 1e-3) / (kToneLevel / std::sqrt(2.0)));
}

double convertedLevelDb(int from, int to, double frequency) {
    const auto out = convertPcm(tones(from, {frequency}), SampleLayout{to, 1});
    EXPECT_TRUE(out);
    return out ? levelDb(*out, 0) : -1000;
}

TEST(PcmConvert, TonesKeepTheirLevelUpToPointFortyFiveOfTheLowerRate) {
    struct Case {
        int from, to;
    } cases[] = {{1000, 44100},  {8000, 22050}, {11025, 48000},
                 {44100, 11025}, {48000, 8000}, {22050, 11025}};
    for (const Case& c : cases) {
        const int lower = std::min(c.from, c.to);
        for (double share : {0.02, 0.1, 0.2, 0.3, 0.4, 0.45}) {
            SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " Hz, tone at " << share
                                            << " of " << lower << " Hz");
            EXPECT_NEAR(convertedLevelDb(c.from, c.to, share * lower), 0.0, 0.5);
        }
    }
    // The tone that plain interpolation left at 0.6 of its level.
    EXPECT_NEAR(convertedLevelDb(1000, 44100, 440), 0.0, 0.5);
}

TEST(PcmConvert, ASweepAboveTheNewNyquistFrequencyLeavesNoAlias) {
    // Tones from 0.55 of the new rate up to the old Nyquist frequency, 250 Hz apart.
    struct Case {
        int from, to;
    } cases[] = {{44100, 11025}, {22050, 8000}};
    for (const Case& c : cases) {
        for (double f = 0.55 * c.to; f < 0.5 * c.from; f += 250) {
            SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " Hz, tone at " << f);
            EXPECT_LT(convertedLevelDb(c.from, c.to, f), -60.0);
        }
    }
}

TEST(PcmConvert, ChannelsAndLengthSurviveTheRateChange) {
    // A tone on the left only: the right stays silent through every mapping.
    const PcmBuffer stereo = tones(22050, {1000, 0});
    const auto same = convertPcm(stereo, SampleLayout{44100, 2});
    ASSERT_TRUE(same);
    EXPECT_EQ(same->frames(), 44100u);
    EXPECT_NEAR(levelDb(*same, 0), 0.0, 0.5);
    EXPECT_LT(levelDb(*same, 1), -60.0);
    // Stereo averaged to mono halves a tone on one side; mono widened is the same twice.
    const auto mono = convertPcm(stereo, SampleLayout{11025, 1});
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->frames(), 11025u);
    EXPECT_NEAR(levelDb(*mono, 0), -6.02, 0.5);
    const auto widened = convertPcm(tones(8000, {700}), SampleLayout{11025, 2});
    ASSERT_TRUE(widened);
    EXPECT_EQ(widened->frames(), 11025u);
    for (size_t i = 0; i < widened->frames(); ++i)
        ASSERT_EQ(widened->samples[2 * i], widened->samples[2 * i + 1]) << "frame " << i;
    EXPECT_NEAR(levelDb(*widened, 1), 0.0, 0.5);
    // A source rate thousands of times the output's, as a damaged header may give.
    const auto far = convertPcm(tones(0x7FFFFFFF, {100e3}, 1 << 20), SampleLayout{48000, 1});
    ASSERT_TRUE(far);
    EXPECT_EQ(far->frames(), 23u);
    const auto high = convertPcm(tones(12288000, {400}, 1 << 20), SampleLayout{8000, 1});
    ASSERT_TRUE(high);
    EXPECT_EQ(high->frames(), 683u);
    EXPECT_NEAR(levelDb(*high, 0), 0.0, 0.5);
    EXPECT_EQ(convertedFrameCount(3, 1000, 44100), 132u);
    EXPECT_EQ(convertedFrameCount(1, 48000, 1000), 1u);
}

// Sets a small budget for one test and puts the usual one back.
class SampleBudgetTest : public testing::Test {
  protected:
    void SetUp() override {
        held_ = SampleBudget::usedBytes();  // Sounds of earlier tests, if any still live.
        previous_ = SampleBudget::setLimitBytes(held_ + (1 << 20));
    }
    void TearDown() override { SampleBudget::setLimitBytes(previous_); }
    size_t held_ = 0;
    size_t previous_ = 0;
};

TEST_F(SampleBudgetTest, LoadsPastTheTotalFailWithAReasonUntilSamplesAreFreed) {
    // 100,000 frames of 16-bit stereo: 400,000 bytes, and 2 x 2,048 frames for the seam
    // of a loop, so two fit in 1 MiB and three not.
    const std::vector<uint8_t> wav = pcmWav(22050, 2, 16, std::vector<int>(100000, 5));
    const SampleLayout layout{44100, 2};
    const size_t soundBytes = 400000 + 2 * 2048 * 4;
    Sound a, b, c;
    ASSERT_TRUE(a.loadSound(wav.data(), wav.size(), layout));
    ASSERT_TRUE(b.loadSound(wav.data(), wav.size(), layout));
    EXPECT_EQ(SampleBudget::usedBytes(), held_ + 2 * soundBytes);
    EXPECT_FALSE(c.loadSound(wav.data(), wav.size(), layout));
    EXPECT_FALSE(c.isLoaded());
    EXPECT_NE(c.failure().find("too long"), std::string::npos) << c.failure();

    // A voice keeps its samples, and their charge, after its sound is loaded anew.
    Mixer mixer;
    ASSERT_TRUE(mixer.open(OutputFormat{layout, 16}, 0, 1));
    ASSERT_NE(mixer.play(a), kNoChannel);
    EXPECT_FALSE(a.loadSound(nullptr, 0, layout));
    EXPECT_FALSE(c.loadSound(wav.data(), wav.size(), layout));
    std::vector<int16_t> out(2 * 100001);
    mixer.mix(out.data(), 100001);  // The voice ends and lets its samples go.
    EXPECT_EQ(SampleBudget::usedBytes(), held_ + soundBytes);
    EXPECT_TRUE(c.loadSound(wav.data(), wav.size(), layout));
}
// A compressed sound states its length: one that would pass the budget is refused before
// it decodes, with the sizes, and leaves nothing charged.
TEST_F(SampleBudgetTest, ALongCompressedSoundIsRefusedWithItsSize) {
    const std::vector<uint8_t> ogg = soxWritten("-n -r 44100 -c 2 synth 10 sine 440", "ogg");
    ASSERT_FALSE(ogg.empty());
    ASSERT_LT(ogg.size(), 200000u);
    Sound sound;
    EXPECT_FALSE(sound.loadSound(ogg.data(), ogg.size(), SampleLayout{44100, 2}));
    EXPECT_EQ(sound.failure().find("too long: 1.7 MiB of samples at 44100 Hz would pass the "), 0u)
        << sound.failure();
    EXPECT_EQ(SampleBudget::usedBytes(), held_);
    // A shorter one fits.
    const std::vector<uint8_t> short_ = soxWritten("-n -r 44100 -c 2 synth 2 sine 440", "ogg");
    EXPECT_TRUE(sound.loadSound(short_.data(), short_.size(), SampleLayout{44100, 2}))
        << sound.failure();
}
}  // namespace
