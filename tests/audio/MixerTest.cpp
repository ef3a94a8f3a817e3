// The mixing core pulled without any device: decoded and converted samples, pause and
// resume, volume, summing with the limiter, loud music, one-shot and looping voices and
// their seams, channel limits, and channel operations racing a mixing thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

#include "audio/AudioFixtures.h"
#include "audio/Mixer.h"
#include "audio/Module.h"
#include "audio/Sound.h"

namespace {
using namespace audio_fixtures;

// Acts as the output device itself: a test opens a Mixer, loads a Sound for the same layout, plays
// it and asks mix for a chosen number of frames. Voices advance inside mix, so a volume, pause or
// stop between two calls takes effect at a known frame and the next buffer can be compared in
// full. The sound is converted when it is loaded, which is why monoSound takes the format the
// mixer is opened with. The last test gives up exact values and runs mix on a second thread.
OutputFormat format(int rate, int channels, int bits) {
    return OutputFormat{SampleLayout{rate, channels}, bits};
}

// A sound loaded for `out`, from a 16-bit mono WAVE at the same rate.
std::unique_ptr<Sound> monoSound(const OutputFormat& out, const std::vector<int>& samples,
                                 bool loop = false) {
    auto sound = std::make_unique<Sound>();
    const std::vector<uint8_t> wav = pcmWav(out.layout.frequency, 1, 16, samples);
    EXPECT_TRUE(sound->loadSound(wav.data(), wav.size(), out.layout));
    sound->setLoop(loop);
    return sound;
}

std::vector<int16_t> pull(Mixer& mixer, size_t frames) {
    // The odd fill value exposes samples that mix leaves unwritten; zeros would pass for silence.
    // The buffer counts samples, while mix counts frames, so stereo needs two values per frame.
    std::vector<int16_t> out(frames * static_cast<size_t>(mixer.format().layout.channels), 12345);
    mixer.mix(out.data(), frames);
    return out;
}

TEST(Mixer, DecodedSamplesComeOutConvertedToTheOutputFormat) {
    std::vector<int> ramp8, ramp16;
    for (int i = 0; i < 16; ++i) {
        ramp8.push_back(128 + 7 * i);
        ramp16.push_back(-20000 + 2500 * i);
    }
    std::vector<uint8_t> adpcm;
    std::vector<int16_t> soxDecoded;
    std::vector<int> tone;
    for (int i = 0; i < 2000; ++i) tone.push_back((i % 40) < 20 ? 8000 : -8000);
    ASSERT_TRUE(soxAdpcm(pcmWav(8000, 1, 16, tone), adpcm, soxDecoded));

    struct Case {
        const char* name;
        std::vector<uint8_t> wav;
        OutputFormat out;
        std::vector<int16_t> expected;  // 16-bit output samples.
    };
    std::vector<Case> cases;
    {
        Case c{"16-bit mono to 16-bit mono", pcmWav(8000, 1, 16, ramp16), format(8000, 1, 16), {}};
        for (int s : ramp16) c.expected.push_back(static_cast<int16_t>(s));
        cases.push_back(c);
    }
    {
        Case c{"8-bit mono to 16-bit stereo", pcmWav(8000, 1, 8, ramp8), format(8000, 2, 16), {}};
        for (int s : ramp8)
            c.expected.insert(c.expected.end(), 2, static_cast<int16_t>((s - 128) * 256));
        cases.push_back(c);
    }
    {
        Case c{"16-bit stereo to mono averages",
               pcmWav(8000, 2, 16, {1000, 3000, -500, -1500}),
               format(8000, 1, 16),
               {2000, -1000}};
        cases.push_back(c);
    }
    {
        Case c{"MS-ADPCM as sox decodes it", adpcm, format(8000, 1, 16), soxDecoded};
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer;
        ASSERT_TRUE(mixer.open(c.out, 0, 1));
        Sound sound;
        ASSERT_TRUE(sound.loadSound(c.wav.data(), c.wav.size(), c.out.layout));
        ASSERT_NE(mixer.play(sound), kNoChannel);
        const size_t frames = c.expected.size() / static_cast<size_t>(c.out.layout.channels);
        std::vector<int16_t> got = pull(mixer, frames + 3);
        std::vector<int16_t> expected = c.expected;
        expected.resize(got.size(), 0);  // Silence after the end.
        EXPECT_EQ(got, expected);
    }
}

TEST(Mixer, EightBitOutputIsUnsignedAndLimited) {
    const OutputFormat out = format(8000, 1, 8);
    Mixer mixer;
    ASSERT_TRUE(mixer.open(out, 0, 2));
    auto a = monoSound(out, {0, 256, -256, 30000, -30000});
    auto b = monoSound(out, {0, 0, 0, 30000, -30000});
    ASSERT_NE(mixer.play(*a), kNoChannel);
    ASSERT_NE(mixer.play(*b), kNoChannel);
    std::vector<uint8_t> got(6, 7);
    mixer.mix(got.data(), got.size());
    EXPECT_EQ(got, (std::vector<uint8_t>{128, 129, 127, 249, 6, 128}));
}

TEST(Mixer, PauseGivesSilenceAndResumeContinuesWhereItWas) {
    const OutputFormat out = format(8000, 1, 16);
    Mixer mixer;
    ASSERT_TRUE(mixer.open(out, 0, 1));
    auto sound = monoSound(out, {1, 2, 3, 4, 5, 6, 7, 8});
    const ChannelHandle ch = mixer.play(*sound);
    EXPECT_EQ(pull(mixer, 3), (std::vector<int16_t>{1, 2, 3}));
    mixer.pause(ch);
    // A paused voice adds nothing but keeps its channel and position, so the next pull starts at
    // 4.
    EXPECT_EQ(pull(mixer, 4), (std::vector<int16_t>{0, 0, 0, 0}));
    EXPECT_TRUE(mixer.isBusy(ch));
    mixer.resume(ch);
    EXPECT_EQ(pull(mixer, 6), (std::vector<int16_t>{4, 5, 6, 7, 8, 0}));
    // Stopped channels ignore pause and resume.
    mixer.resume(ch);
    EXPECT_FALSE(mixer.isBusy(ch));
}

TEST(Mixer, VolumeScalesAndLoudSumsAreLimited) {
    const OutputFormat out = format(8000, 1, 16);
    Mixer mixer;
    ASSERT_TRUE(mixer.open(out, 0, 3));
    auto loud = monoSound(out, {10000, -10000, 30000, -30000}, true);
    const ChannelHandle a = mixer.play(*loud);
    EXPECT_EQ(mixer.volume(a), 64);
    mixer.setVolume(a, 32);
    EXPECT_EQ(pull(mixer, 2), (std::vector<int16_t>{5000, -5000}));
    mixer.setVolume(a, 100);
    EXPECT_EQ(mixer.volume(a), 64);
    mixer.setVolume(a, -3);
    EXPECT_EQ(mixer.volume(a), 0);
    mixer.setVolume(a, 64);
    const ChannelHandle b = mixer.play(*loud);  // Starts at frame 0 while a is at frame 2.
    const ChannelHandle c = mixer.play(*loud);
    ASSERT_NE(b, kNoChannel);
    ASSERT_NE(c, kNoChannel);
    // 50,000 and more: brought down to the ceiling, neither clipped nor wrapped.
    EXPECT_EQ(pull(mixer, 4), (std::vector<int16_t>{31000, -31000, 31000, -31000}));
    mixer.stop(b);
    mixer.stop(c);
    // The gain comes back within a second, and a single voice is exact again.
    EXPECT_LT(pull(mixer, 4)[0], 30000);
    pull(mixer, 7996);
    EXPECT_EQ(pull(mixer, 2), (std::vector<int16_t>{30000, -30000}));
}

// Samples at full scale: what a hard clip leaves behind.
size_t clipped(const std::vector<int16_t>& samples) {
    return static_cast<size_t>(std::count_if(samples.begin(), samples.end(),
                                             [](int16_t s) { return s >= 32767 || s <= -32767; }));
}

// Eight channels striking a full-scale square wave at once: the players clip such a
// module when they mix it at their usual level. Here it keeps its loudness without a
// clipped sample; eight constant voices at full volume over it are limited together
// with it, never wrapped to the other sign.
TEST(Mixer, LoudMusicAndEffectsOverItAreLimitedNotClipped) {
    const OutputFormat out = format(44100, 2, 16);
    Mixer mixer;
    ASSERT_TRUE(mixer.open(out, 1, 8));
    const std::vector<uint8_t> loud = squareMod("8CHN", 8, 8, 127);
    Module music;
    ASSERT_TRUE(music.loadModule(loud.data(), loud.size()));
    music.setLoop(true);
    ASSERT_NE(mixer.play(music), kNoChannel);
    const std::vector<int16_t> alone = pull(mixer, 44100);
    EXPECT_LE(clipped(alone), alone.size() / 1000) << "of " << alone.size();
    double sum = 0;
    for (int16_t s : alone) sum += static_cast<double>(s) * s;
    EXPECT_GT(std::sqrt(sum / static_cast<double>(alone.size())), 20000.0);

    auto effect = monoSound(out, std::vector<int>(1000, 30000), true);
    for (int i = 0; i < 8; ++i) ASSERT_NE(mixer.play(*effect), kNoChannel);
    const std::vector<int16_t> scene = pull(mixer, 44100);
    EXPECT_LE(clipped(scene), scene.size() / 1000) << "of " << scene.size();
    EXPECT_GT(*std::min_element(scene.begin(), scene.end()), 0);
}

// A loop of whole cycles of a tone, converted to another rate and played looping, is
// the same tone across each wrap as within a pass: no click at the seam.
TEST(Mixer, LoopsConvertedToAnotherRateWrapWithoutAClick) {
    struct Case {
        int from, frames, cycles, to;
    } cases[] = {
        {11025, 11025, 441, 44100},  // Four output frames an input frame.
        {22050, 5000, 100, 44100},
        {22050, 10000, 200, 48000},  // A loop of 21,768.7 output frames plays in 21,769.
        {44100, 8800, 88, 22050},
    };
    constexpr double kLevel = 16000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " Hz");
        std::vector<int> tone(static_cast<size_t>(c.frames));
        for (int i = 0; i < c.frames; ++i)
            tone[static_cast<size_t>(i)] = static_cast<int>(
                std::lround(kLevel * std::sin(2 * std::numbers::pi * c.cycles * i / c.frames)));
        const std::vector<uint8_t> wav = pcmWav(c.from, 1, 16, tone);
        const OutputFormat out = format(c.to, 2, 16);
        Sound sound;
        ASSERT_TRUE(sound.loadSound(wav.data(), wav.size(), out.layout));
        sound.setLoop(true);
        const size_t period = sound.samples()->frames();
        Mixer mixer;
        ASSERT_TRUE(mixer.open(out, 0, 1));
        ASSERT_NE(mixer.play(sound), kNoChannel);
        const std::vector<int16_t> played = pull(mixer, 3 * period);
        // The error against the ideal tone, in dB below it, over a stretch of frames.
        const auto errorDb = [&](size_t from, size_t to) {
            double sum = 0;
            for (size_t j = from; j < to; ++j) {
                const double ideal = kLevel * std::sin(2 * std::numbers::pi * c.cycles *
                                                       static_cast<double>(j % period) /
                                                       static_cast<double>(period));
                const double e = played[2 * j] - ideal;
                sum += e * e;
            }
            return 10 * std::log10(sum / static_cast<double>(to - from) / (kLevel * kLevel / 2));
        };
        const double within = errorDb(period + period / 4, period + 3 * period / 4);
        for (size_t wrap : {period, 2 * period}) {
            const double seam = errorDb(wrap - 64, wrap + 64);
            EXPECT_LT(seam, -60.0) << "at frame " << wrap << "; within a pass " << within;
            EXPECT_LT(seam, within + 6.0) << "at frame " << wrap;
        }
    }
}

TEST(Mixer, OneShotFreesItsChannelAtItsEndAndLoopsWrap) {
    const OutputFormat out = format(8000, 1, 16);
    Mixer mixer;
    ASSERT_TRUE(mixer.open(out, 0, 2));
    auto once = monoSound(out, {9, 9, 9});
    auto looping = monoSound(out, {1, 2, 3}, true);
    const ChannelHandle a = mixer.play(*once);
    const ChannelHandle b = mixer.play(*looping);
    // Sums of 9 with 1, 2 and 3. Exactly the length of the one-shot is pulled, so the check below
    // sees the channel free without a further mix.
    EXPECT_EQ(pull(mixer, 3), (std::vector<int16_t>{10, 11, 12}));
    EXPECT_FALSE(mixer.isBusy(a));  // Freed as soon as its last frame was mixed.
    EXPECT_TRUE(mixer.isBusy(b));
    EXPECT_EQ(pull(mixer, 5), (std::vector<int16_t>{1, 2, 3, 1, 2}));
    EXPECT_EQ(mixer.play(*once), a);  // The freed channel is handed out again.
}

TEST(Mixer, AllChannelsOfAKindBusyGivesNoChannel) {
    const OutputFormat out = format(8000, 2, 16);
    Mixer mixer;
    ASSERT_TRUE(mixer.open(out, 1, 2));
    // The loop keeps the one-frame sound's channels busy until they are stopped.
    auto sound = monoSound(out, {1}, true);
    EXPECT_EQ(mixer.play(*sound), 0);
    EXPECT_EQ(mixer.play(*sound), 1);
    EXPECT_EQ(mixer.play(*sound), kNoChannel);  // The music channel is not taken.
    mixer.stopAllMusics();
    // Stopping the musics frees no sound channel, so both are still taken.
    EXPECT_EQ(mixer.play(*sound), kNoChannel);
    mixer.stopAllSounds();
    EXPECT_EQ(mixer.play(*sound), 0);
    // Unknown handles are ignored.
    mixer.pause(99);
    mixer.stop(-1);
    EXPECT_EQ(mixer.volume(7), 0);
}

TEST(Mixer, RefusesFormatsItCannotMixAndDoesNothingClosed) {
    Mixer mixer;
    EXPECT_FALSE(mixer.open(format(44100, 2, 12), 2, 16));
    EXPECT_FALSE(mixer.open(format(0, 2, 16), 2, 16));
    EXPECT_FALSE(mixer.open(format(44100, 3, 16), 2, 16));
    EXPECT_FALSE(mixer.open(format(44100, 2, 16), -1, 16));
    EXPECT_FALSE(mixer.open(format(44100, 2, 16), 2, 1000000));
    EXPECT_FALSE(mixer.isOpen());
    Sound sound;
    EXPECT_EQ(mixer.play(sound), kNoChannel);
    std::vector<int16_t> untouched(4, 5);
    // Two stereo frames fill the four samples; a closed mixer leaves the caller's buffer as it
    // was.
    mixer.mix(untouched.data(), 2);
    EXPECT_EQ(untouched, std::vector<int16_t>(4, 5));
}

TEST(Mixer, CloseSilencesEverything) {
    const OutputFormat out = format(8000, 1, 16);
    Mixer mixer;
    ASSERT_TRUE(mixer.open(out, 0, 1));
    auto sound = monoSound(out, {100}, true);
    const ChannelHandle ch = mixer.play(*sound);
    mixer.close();
    EXPECT_FALSE(mixer.isBusy(ch));
    ASSERT_TRUE(mixer.open(out, 0, 1));
    // The looping voice would give 100 here if it outlived the close.
    EXPECT_EQ(pull(mixer, 2), (std::vector<int16_t>{0, 0}));
}

// Run under ThreadSanitizer (-DZEM_TSAN=ON) this shows that the game thread's channel
// operations do not race the mix.
TEST(Mixer, ChannelOperationsAreSafeWhileAnotherThreadMixes) {
    const OutputFormat out = format(8000, 2, 16);
    Mixer mixer;
    ASSERT_TRUE(mixer.open(out, 2, 4));
    auto once = monoSound(out, std::vector<int>(50, 1000));
    auto looping = monoSound(out, std::vector<int>(30, -1000), true);
    const std::vector<uint8_t> mod = squareMod("M.K.", 4);
    Module music;
    ASSERT_TRUE(music.loadModule(mod.data(), mod.size()));
    // Both sides do a fixed amount of work, so the test ends however they interleave.
    std::thread mixing([&] {
        std::vector<int16_t> buffer(2 * 64);
        for (int i = 0; i < 1000; ++i) mixer.mix(buffer.data(), 64);
    });
    for (int i = 0; i < 500; ++i) {
        const ChannelHandle a = mixer.play(*once);
        const ChannelHandle b = mixer.play(*looping);
        mixer.setVolume(b, i % 65);
        mixer.pause(a);
        mixer.resume(a);
        (void)mixer.volume(a);
        if (i % 3 == 0) mixer.stop(b);
        if (i % 50 == 0) mixer.stopAllSounds();
        if (i % 10 == 0) {
            music.setLoop(i % 20 == 0);
            const ChannelHandle m = mixer.play(music);
            mixer.pause(m);
            mixer.resume(m);
            mixer.setVolume(m, 40);
            if (i % 30 == 0) mixer.stopAllMusics();
        }
    }
    mixing.join();
    mixer.close();
}
}  // namespace
