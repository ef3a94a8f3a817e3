// The headless output: it consumes the mix at the pace of the active clock, without
// drift, and writes what it mixed to a WAV file; an outside output takes over from it;
// an output that cannot open stays closed.
#include <gtest/gtest.h>

#include "audio/AudioFixtures.h"
#include "audio/Sound.h"
#include "audio/SoundSystem.h"
#include "common/Clock.h"
#include "support/TestGame.h"

namespace {
using namespace audio_fixtures;

class ClockScope {
  public:
    ClockScope() { setActiveClock(&clock); }
    ~ClockScope() { setActiveClock(nullptr); }
    VirtualClock clock{5000};
};

// A headless sound system on the virtual clock, writing its mix to out.wav in a temp folder.
struct HeadlessToWav {
    ClockScope time;
    TempDir dir;
    const std::string path = dir.path() + "out.wav";
    SoundSystem system;
    HeadlessToWav() { system.setOutput(nullptr, path); }
};

TEST(SoundSystem, HeadlessPumpMixesExactlyTheElapsedTimeIntoTheWavFile) {
    HeadlessToWav out;
    auto& [time, dir, path, system] = out;
    ASSERT_TRUE(system.open(22050, 16, false, 1, 2));
    Sound sound;
    const std::vector<uint8_t> wav = pcmWav(22050, 1, 16, std::vector<int>(100, 7000));
    ASSERT_TRUE(sound.loadSound(wav.data(), wav.size(), system.soundLayout()));
    time.clock.sleepMs(10);
    system.pump();  // 220.5 frames are due: 220 mixed, half a frame owed.
    EXPECT_NE(system.play(sound), kNoChannel);
    // 1 ms at a time is 22.05 frames: the fractions must add up, not be dropped.
    for (int i = 0; i < 990; ++i) {
        time.clock.sleepMs(1);
        system.pump();
    }
    system.close();

    int rate = 0, channels = 0;
    std::vector<int16_t> samples;
    ASSERT_TRUE(readWavFile(path, rate, channels, samples));
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(samples.size(), 22050u);
    const std::vector<Stretch> loud = loudStretches(samples, 0, 1);
    ASSERT_EQ(loud.size(), 1u);
    EXPECT_EQ(loud[0].start, 220u);
    EXPECT_EQ(loud[0].end, 320u);
}

TEST(SoundSystem, EightBitStereoOutputIsWrittenUnsigned) {
    HeadlessToWav out;
    auto& [time, dir, path, system] = out;
    ASSERT_TRUE(system.open(8000, 8, true, 0, 1));
    time.clock.sleepMs(2);
    system.pump();
    system.close();
    const std::string bytes = dir.read("out.wav");
    ASSERT_EQ(bytes.size(), 44u + 32u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(static_cast<uint8_t>(bytes[22]), 2);   // Channels.
    EXPECT_EQ(static_cast<uint8_t>(bytes[34]), 8);   // Bits.
    EXPECT_EQ(static_cast<uint8_t>(bytes[40]), 32);  // Data bytes.
    EXPECT_EQ(bytes.substr(44), std::string(32, '\x80'));
}

// Until an outside output (the browser's audio callback) pulls, the pump consumes;
// from then on only the outside pulls, so the mix never runs at twice the pace.
TEST(SoundSystem, OutsideOutputTakesOverFromThePump) {
    HeadlessToWav out;
    auto& [time, dir, path, system] = out;
    ASSERT_TRUE(system.open(8000, 16, false, 0, 1));
    time.clock.sleepMs(10);
    system.pump();  // 80 frames, before the outside starts.
    std::vector<uint8_t> pulled(64, 0xAA);
    system.mixOut(pulled.data(), pulled.size());  // 32 frames of silence.
    time.clock.sleepMs(10);
    system.pump();  // Nothing: the outside consumes now.
    system.close();
    EXPECT_EQ(pulled, std::vector<uint8_t>(64, 0));
    const std::string bytes = dir.read("out.wav");
    EXPECT_EQ(bytes.size(), 44u + (80u + 32u) * 2u);
}

TEST(SoundSystem, OutputThatCannotOpenStaysClosed) {
    SoundSystem system;
    system.setOutput(nullptr);
    EXPECT_FALSE(system.open(44100, 12, true, 2, 16));
    EXPECT_FALSE(system.isOpen());
    Sound sound;
    const std::vector<uint8_t> wav = pcmWav(44100, 1, 16, {1, 2});
    ASSERT_TRUE(sound.loadSound(wav.data(), wav.size(), system.soundLayout()));
    EXPECT_EQ(system.play(sound), kNoChannel);
    system.stopAllSounds();
    system.pump();
    EXPECT_TRUE(system.open(44100, 16, true, 2, 16));
}
}  // namespace
