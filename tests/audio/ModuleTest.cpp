// MOD modules: the channel tag rules, loading, and replay through the mixer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/AudioFixtures.h"
#include "audio/Mixer.h"
#include "audio/ModFormat.h"
#include "audio/Module.h"

namespace {
using namespace audio_fixtures;

TEST(ModFormat, TagsGiveChannelCountsOrAreRefused) {
    struct Case {
        const char* tag;
        int channels;  // -1: refused.
    } cases[] = {
        {"M.K.", 4}, {"M!K!", 4},  {"M&K!", 4},  {"MxKy", 4},  {"6CHN", 6},
        {"8CHN", 8}, {"16CH", 16}, {"32CH", 32}, {"33CH", 33}, {"10CN", 10},
        {"XCHN", 0}, {"FLT4", -1}, {"CD81", -1}, {"N.T.", -1}, {"\0\0\0\0", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(modTagChannels(reinterpret_cast<const uint8_t*>(c.tag)), c.channels);
    }
}

TEST(Module, LoadsTheTagsItAcceptsAndPlaysOnlyOneTo32Channels) {
    struct Case {
        const char* tag;
        int channels;
        bool loads;
        bool plays;
    } cases[] = {
        {"M.K.", 4, true, true},   {"MxKy", 4, true, true},   {"6CHN", 6, true, true},
        {"16CH", 16, true, true},  {"32CH", 32, true, true},  {"33CH", 33, true, false},
        {"0CHN", 4, false, false}, {"FLT4", 4, false, false}, {"CD81", 8, false, false},
    };
    Mixer mixer;
    ASSERT_TRUE(mixer.open(OutputFormat{SampleLayout{22050, 2}, 16}, 1, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::vector<uint8_t> bytes = squareMod(c.tag, c.channels);
        Module module;
        EXPECT_EQ(module.loadModule(bytes.data(), bytes.size()), c.loads);
        EXPECT_EQ(module.isLoaded(), c.loads);
        const ChannelHandle channel = mixer.play(module);
        EXPECT_EQ(channel != kNoChannel, c.plays);
        mixer.stopAllMusics();
    }
    Module shortModule;
    const std::vector<uint8_t> bytes = squareMod("M.K.", 4);
    EXPECT_FALSE(shortModule.loadModule(bytes.data(), 1083));
}

double loudness(const std::vector<int16_t>& samples, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += std::abs(samples[i]);
    return sum / static_cast<double>(to - from);
}

TEST(Module, ReplaysAudiblyOnceOrLooping) {
    const int rate = 11025;
    Mixer mixer;
    ASSERT_TRUE(mixer.open(OutputFormat{SampleLayout{rate, 1}, 16}, 2, 0));
    const std::vector<uint8_t> bytes = squareMod("M.K.", 4);
    Module once, looping;
    ASSERT_TRUE(once.loadModule(bytes.data(), bytes.size()));
    ASSERT_TRUE(looping.loadModule(bytes.data(), bytes.size()));
    looping.setLoop(true);

    // One pass lasts two rows of 120 ms.
    const ChannelHandle a = mixer.play(once);
    std::vector<int16_t> first(static_cast<size_t>(rate));  // One second.
    mixer.mix(first.data(), first.size());
    EXPECT_GT(loudness(first, 0, rate / 5), 500.0);
    EXPECT_EQ(loudness(first, rate / 2, rate), 0.0);
    EXPECT_FALSE(mixer.isBusy(a));

    const ChannelHandle b = mixer.play(looping);
    std::vector<int16_t> loops(static_cast<size_t>(rate) * 2);
    mixer.mix(loops.data(), loops.size());
    EXPECT_TRUE(mixer.isBusy(b));
    EXPECT_GT(loudness(loops, rate, rate * 2), 500.0);

    mixer.setVolume(b, 0);
    std::vector<int16_t> muted(1000);
    mixer.mix(muted.data(), muted.size());
    EXPECT_EQ(loudness(muted, 0, muted.size()), 0.0);
}
}  // namespace
