// Modules: the MOD channel tag rules, other formats identified by their own headers,
// loading, and replay through the mixer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/AudioFixtures.h"
#include "audio/Mixer.h"
#include "audio/ModFormat.h"
#include "audio/Module.h"

namespace {
using namespace audio_fixtures;

// A tag gives its channel count, 0 when its form is known but names no channels (XCHN), or -1 when
// it is refused. The loader tests below rely on 0 and -1 being different results.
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
        // The function gets a bare pointer without a length, so each tag in the table must hold
        // four readable bytes, the all-zero one included.
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(modTagChannels(reinterpret_cast<const uint8_t*>(c.tag)), c.channels);
    }
}

// Loading and playing are separate limits: 33CH loads with its 33 channels, yet the mixer gives it
// no channel. For refused tags the count only shapes the fixture's data, so that the tag alone
// decides.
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
    // One music channel and no sound channels.
    ASSERT_TRUE(mixer.open(OutputFormat{SampleLayout{22050, 2}, 16}, 1, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::vector<uint8_t> bytes = squareMod(c.tag, c.channels);
        Module module;
        EXPECT_EQ(module.loadModule(bytes.data(), bytes.size()), c.loads);
        EXPECT_EQ(module.isLoaded(), c.loads);
        const ChannelHandle channel = mixer.play(module);
        EXPECT_EQ(channel != kNoChannel, c.plays);
        // Frees the only music channel for the next case, before this case's module goes out of
        // scope.
        mixer.stopAllMusics();
    }
    Module shortModule;
    const std::vector<uint8_t> bytes = squareMod("M.K.", 4);
    // The tag takes bytes 1080 to 1083, so a MOD header needs 1084 bytes; 1083 cuts the tag's last
    // byte.
    EXPECT_FALSE(shortModule.loadModule(bytes.data(), 1083));
}

// Mean absolute sample value over [from, to), which must not be empty because the sum is divided
// by its length. The result is exactly 0.0 only if every sample in the range is zero, which the
// silence checks use.
double loudness(const std::vector<int16_t>& samples, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += std::abs(samples[i]);
    return sum / static_cast<double>(to - from);
}

// An XM and an S3M load as what they are, also when their bytes at 1080 look like a MOD
// tag that gives no channels, and play audibly for one pass of two rows; a module whose
// format has no channel in use is refused with its reason.
TEST(Module, OtherFormatsLoadByTheirOwnHeadersAndPlay) {
    std::vector<uint8_t> xmWithTagLikeBytes = squareXm(4);
    xmWithTagLikeBytes.resize(1200, 0);
    // The resize above makes sure that bytes 1080 to 1083 exist. XCHN yields 0 channels rather
    // than -1, so the loader must still go on to the XM header.
    std::copy_n("XCHN", 4, xmWithTagLikeBytes.begin() + 1080);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int channels;  // 0: refused.
        const char* reason;
    } cases[] = {
        {"XM", squareXm(4), 4, ""},
        {"XM with a MOD tag of no channels at 1080", xmWithTagLikeBytes, 4, ""},
        {"S3M", squareS3m({0, 8}), 2, ""},
        {"S3M without channels", squareS3m({}), 0, "no channels"},
        {"neither", std::vector<uint8_t>(2000, 7), 0, "not a module"},
        {"short", std::vector<uint8_t>(100, 7), 0, "not a module"},
    };
    const int rate = 11025;
    Mixer mixer;
    ASSERT_TRUE(mixer.open(OutputFormat{SampleLayout{rate, 1}, 16}, 1, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Module module;
        EXPECT_EQ(module.loadModule(c.bytes.data(), c.bytes.size()), c.channels > 0)
            << module.failure();
        if (c.channels == 0) {
            EXPECT_NE(module.failure().find(c.reason), std::string::npos) << module.failure();
            EXPECT_EQ(mixer.play(module), kNoChannel);
            continue;
        }
        EXPECT_EQ(module.channelCount(), c.channels);
        EXPECT_TRUE(module.otherFormat());
        ASSERT_NE(mixer.play(module), kNoChannel);
        std::vector<int16_t> out(static_cast<size_t>(rate));
        // A full second runs past the end of the pass, which also frees the single music channel
        // for the next case; nothing else stops the module.
        mixer.mix(out.data(), out.size());
        EXPECT_GT(loudness(out, 0, rate / 5), 300.0);
        EXPECT_EQ(loudness(out, rate / 2, rate), 0.0);
    }
}

TEST(Module, ReplaysAudiblyOnceOrLooping) {
    const int rate = 11025;
    Mixer mixer;
    // Two music channels, one for each module.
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
    // A pass of 240 ms repeats about four times in the first second, so sound in the second one
    // can only come from looping.
    EXPECT_GT(loudness(loops, rate, rate * 2), 500.0);

    mixer.setVolume(b, 0);
    std::vector<int16_t> muted(1000);
    mixer.mix(muted.data(), muted.size());
    // Volume 0 must silence the voice from the first sample of the next mix, since a single
    // nonzero sample would raise the mean.
    EXPECT_EQ(loudness(muted, 0, muted.size()), 0.0);
}
}  // namespace
