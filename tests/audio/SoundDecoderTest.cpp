// Which WAVE images the decoder accepts, how many frames it takes from them (streamed
// size fields, files cut short, partial frames, a short last MS-ADPCM block, "fact"
// chunks, chunks before "fmt "), and which it refuses with what reason.
#include <gtest/gtest.h>

#include "audio/AudioFixtures.h"
#include "audio/SampleBudget.h"
#include "audio/SoundDecoder.h"

namespace {
using namespace audio_fixtures;

// Builds small WAVE images in memory, cuts, patches or relabels them, and holds what decodeSound
// makes of them against tables of expected results. pcmWav writes the plain images and soxAdpcm
// the MS-ADPCM ones; the helpers return an altered copy, so edits nest and one image serves many
// cases. Fixed offsets such as 20 or 40 rest on pcmWav's 44-byte header, while dataChunkAt
// searches for "data" where other chunks may come before it. The fixture makes the MS-ADPCM images
// anew for each test.
std::vector<uint8_t> withU16(std::vector<uint8_t> bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
    return bytes;
}
// Little-endian, low half first: 0xC0000000 at 40 leaves 0, 0, 0, 0xC0 in bytes 40 to 43. All four
// bytes must exist, as `at` is not checked.
std::vector<uint8_t> withU32(std::vector<uint8_t> bytes, size_t at, uint32_t value) {
    return withU16(withU16(std::move(bytes), at, value & 0xFFFF), at + 2, value >> 16);
}

// Where the "data" chunk's header starts.
size_t dataChunkAt(const std::vector<uint8_t>& wav) {
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE"; the bound keeps each 8-byte
    // chunk header inside the image.
    for (size_t at = 12; at + 8 <= wav.size();) {
        if (std::equal(wav.begin() + static_cast<long>(at), wav.begin() + static_cast<long>(at) + 4,
                       "data"))
            return at;
        // Reads the low three bytes of the size, enough for chunks under 16 MiB.
        const uint32_t size = wav[at + 4] | (wav[at + 5] << 8) | (wav[at + 6] << 16);
        // An odd body has a pad byte that its size leaves out: a 3-byte body moves the walk on by
        // 8 + 3 + 1 = 12.
        at += 8 + size + (size & 1);
    }
    ADD_FAILURE() << "no data chunk";
    return 0;
}

// The size fields a writer that streams leaves in place of the real ones.
std::vector<uint8_t> streamed(std::vector<uint8_t> wav, uint32_t placeholder) {
    // Must be found before `wav` is moved from; the size fields are overwritten in place, so the
    // offset stays right.
    const size_t data = dataChunkAt(wav);
    return withU32(withU32(std::move(wav), 4, placeholder), data + 4, placeholder);
}

// Leaves the size fields as they were, so the data chunk declares more than is there. `dropped`
// must not exceed the image's size.
std::vector<uint8_t> cut(const std::vector<uint8_t>& wav, size_t dropped) {
    return std::vector<uint8_t>(wav.begin(), wav.end() - static_cast<long>(dropped));
}

// A chunk put in after the RIFF header, before "fmt ".
std::vector<uint8_t> withChunkFirst(std::vector<uint8_t> wav, const char* tag,
                                    std::vector<uint8_t> body) {
    std::vector<uint8_t> chunk(tag, tag + 4);
    putU32(chunk, static_cast<uint32_t>(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    // The pad byte keeps the next chunk on an even offset, and the size written above does not
    // count it.
    if (body.size() % 2) chunk.push_back(0);
    wav.insert(wav.begin() + 12, chunk.begin(), chunk.end());
    return withU32(std::move(wav), 4, static_cast<uint32_t>(wav.size() - 8));
}

// A "fact" chunk counting `frames`, put in before "data".
std::vector<uint8_t> withFact(std::vector<uint8_t> wav, uint32_t frames) {
    const size_t data = dataChunkAt(wav);
    std::vector<uint8_t> fact = {'f', 'a', 'c', 't', 4, 0, 0, 0};
    putU32(fact, frames);
    wav.insert(wav.begin() + static_cast<long>(data), fact.begin(), fact.end());
    return withU32(std::move(wav), 4, static_cast<uint32_t>(wav.size() - 8));
}

// Each call has its own hold, which ends with the call. `failure`, when given, is overwritten on
// success too.
std::optional<PcmBuffer> decode(const std::vector<uint8_t>& bytes, std::string* failure = nullptr) {
    BudgetHold hold;
    std::string why;
    std::optional<PcmBuffer> pcm = decodeSound(bytes.data(), bytes.size(), hold, why);
    if (failure) *failure = why;
    return pcm;
}

// Counts values, not frames: in stereo a period of 30 spans 15 frames, and the channels differ in
// frame 7, where value 14 (left) is high and value 15 (right) low.
std::vector<int> squareWave(size_t samples, size_t period, int level) {
    std::vector<int> wave(samples);
    for (size_t i = 0; i < samples; ++i) wave[i] = i % period < period / 2 ? level : -level;
    return wave;
}

// Keeps each MS-ADPCM image beside sox's decoding of it. The 2000 mono samples fill four blocks
// exactly; the 600 stereo frames need three blocks, which hold 732, so only the stereo image has
// padding to trim.
class SoundDecoderTest : public testing::Test {
  protected:
    void SetUp() override {
        // Blocks of 500 samples for mono (256 bytes) and of 244 frames for stereo.
        ASSERT_TRUE(
            soxAdpcm(pcmWav(8000, 1, 16, squareWave(2000, 20, 3000)), adpcmMono_, soxMono_));
        ASSERT_TRUE(
            soxAdpcm(pcmWav(7000, 2, 16, squareWave(1200, 30, 5000)), adpcmStereo_, soxStereo_));
    }
    std::vector<uint8_t> adpcmMono_, adpcmStereo_;
    std::vector<int16_t> soxMono_, soxStereo_;
};

TEST_F(SoundDecoderTest, TakesTheWholeFramesPresent) {
    const std::vector<uint8_t> pcm16 = pcmWav(8000, 1, 16, {1, 2, 3, 4, 5, 6});
    const std::vector<uint8_t> stereo16 = pcmWav(48000, 2, 16, {1, 2, 3, 4, 5, 6});
    // Counts follow from the bytes left. pcm16 has 12 data bytes: dropping 3 leaves 9, so four
    // samples and a stray byte. Ten bytes of stereo16 make two 4-byte frames. Dropping 252 from
    // adpcmMono_ leaves 4 bytes of the last block, less than its 7-byte header, so three blocks of
    // 500 count.
    struct Case {
        const char* name;
        std::vector<uint8_t> wav;
        // The layout after mixing down, so a three-channel image expects 2 here.
        int rate, channels;
        size_t frames;
    } cases[] = {
        {"8-bit mono", pcmWav(5512, 1, 8, {0, 128, 255}), 5512, 1, 3},
        {"16-bit stereo", stereo16, 48000, 2, 3},
        {"the lowest rate", pcmWav(1000, 1, 8, {1, 2}), 1000, 1, 2},
        {"a JUNK chunk first", withChunkFirst(pcm16, "JUNK", {1, 2, 3}), 8000, 1, 6},
        {"a LIST chunk first", withChunkFirst(pcm16, "LIST", {'I', 'N', 'F', 'O'}), 8000, 1, 6},
        {"a bext chunk first", withChunkFirst(pcm16, "bext", std::vector<uint8_t>(602)), 8000, 1,
         6},
        // PCM plays every frame present whatever a "fact" chunk counts.
        {"PCM with a short fact chunk", withFact(pcm16, 2), 8000, 1, 6},
        {"three channels mixed to two", pcmWav(8000, 3, 16, {1, 2, 3, 4, 5, 6}), 8000, 2, 2},
        // The fact chunk trims the padding of the last block.
        {"MS-ADPCM mono", adpcmMono_, 8000, 1, 2000},
        {"MS-ADPCM stereo", adpcmStereo_, 7000, 2, 600},
        {"sizes streamed as 0xFFFFFFFF", streamed(pcm16, 0xFFFFFFFF), 8000, 1, 6},
        {"sizes streamed as 0x7FFFF000", streamed(stereo16, 0x7FFFF000), 48000, 2, 3},
        {"MS-ADPCM streamed", streamed(adpcmMono_, 0xFFFFFFFF), 8000, 1, 2000},
        {"cut after 4 of 6 samples", cut(pcm16, 4), 8000, 1, 4},
        {"cut inside a sample", cut(pcm16, 3), 8000, 1, 4},
        {"cut inside a stereo frame", cut(stereo16, 2), 48000, 2, 2},
        {"cut right after the data header", cut(pcm16, 12), 8000, 1, 0},
        {"data declaring 3 GiB", withU32(pcm16, 40, 0xC0000000), 8000, 1, 6},
        {"data not whole frames", withU32(stereo16, 40, 10), 48000, 2, 2},
        // 246 of the last block's 256 bytes: its 7-byte header and 478 more samples.
        {"MS-ADPCM last block short", cut(adpcmMono_, 10), 8000, 1, 1500 + 2 + 478},
        {"MS-ADPCM cut inside a block header", cut(adpcmMono_, 252), 8000, 1, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string failure;
        const std::optional<PcmBuffer> pcm = decode(c.wav, &failure);
        // Stops the whole test at the first refused case, since the checks below read `pcm`.
        ASSERT_TRUE(pcm) << failure;
        EXPECT_EQ(pcm->layout, (SampleLayout{c.rate, c.channels}));
        EXPECT_EQ(pcm->frames(), c.frames);
        // Half a stereo frame left at the end would show here as a remainder of 1.
        EXPECT_EQ(pcm->samples.size() % static_cast<size_t>(c.channels), 0u);
    }
}

TEST_F(SoundDecoderTest, MsAdpcmDecodesAsSoxDoesAlsoInAShortLastBlock) {
    const std::optional<PcmBuffer> stereo = decode(adpcmStereo_);
    ASSERT_TRUE(stereo);
    // sox decodes the last block's padding too; this trims its output to the length the decoder
    // gave. The length itself is checked in TakesTheWholeFramesPresent.
    soxStereo_.resize(stereo->samples.size());
    EXPECT_EQ(stereo->samples, soxStereo_);

    // Ten bytes hold 20 samples of 4 bits, so 1980 of the 2000 remain. Samples decode in order, so
    // they must equal the start of sox's decoding of the uncut file.
    const std::vector<uint8_t> shortLast = cut(adpcmMono_, 10);
    const std::optional<PcmBuffer> mono = decode(shortLast);
    ASSERT_TRUE(mono);
    soxMono_.resize(mono->samples.size());
    EXPECT_EQ(mono->samples, soxMono_);
}

TEST_F(SoundDecoderTest, RefusesWithAReason) {
    const std::vector<uint8_t> good = pcmWav(8000, 1, 16, {1, 2, 3, 4, 5, 6});
    std::vector<uint8_t> badPredictor = adpcmMono_;  // First block's predictor 0x7F of 7.
    // Skips the 8-byte chunk header to the first block's first byte, its predictor index; valid
    // ones run from 0 to 6.
    badPredictor[dataChunkAt(badPredictor) + 8] = 0x7F;

    // Most cases patch one field of `good`: 16 is the "fmt " size, 20 the encoding, 22 the
    // channels, 24 the rate, 36 the "data" tag. Images cut to 20 or 36 bytes end before the body
    // of "fmt " and right after it.
    struct Case {
        const char* name;
        std::vector<uint8_t> wav;
        const char* reason;  // A part of the reason given.
    } cases[] = {
        {"empty", {}, "not a sound file"},
        {"not RIFF", withU16(good, 0, 'X'), "not a sound file the reader knows"},
        {"not WAVE", withU16(good, 8, 'X'), "not a sound file the reader knows"},
        {"text",
         {'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'},
         "not a sound file the reader knows"},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20), "\"fmt \""},
        {"fmt longer than the file", withU32(good, 16, 1000), "\"data\""},
        {"an unknown encoding", withU16(good, 20, 0x1234), "encoding 0x1234 samples are not"},
        {"Vorbis inside WAVE", withU16(good, 20, 0x674F), "Vorbis inside WAVE samples are not"},
        {"MP3 inside WAVE", withU16(good, 20, 0x55), "damaged"},
        {"extensible without its sub-format", withU16(good, 20, 0xFFFE), "sub-format"},
        {"no channels", withU16(good, 22, 0), "0 channels"},
        {"rate 0", withU32(good, 24, 0), "0 Hz"},
        {"rate 999", withU32(good, 24, 999), "999 Hz"},
        {"no data chunk", std::vector<uint8_t>(good.begin(), good.begin() + 36), "\"data\""},
        {"no chunk named data", withU16(good, 36, 'X'), "\"data\""},
        {"corrupt MS-ADPCM predictor", badPredictor, "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string failure;
        EXPECT_FALSE(decode(c.wav, &failure));
        // Matches a part of the text, so the wording around it may change without breaking the
        // test.
        EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
    }
    BudgetHold hold;
    std::string failure;
    // A null pointer with a size that is not zero; decode() takes a vector and cannot pass that.
    EXPECT_FALSE(decodeSound(nullptr, 100, hold, failure));
}
}  // namespace
