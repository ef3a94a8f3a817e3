// Which WAVE images the decoder accepts and which it refuses, byte-level cases included.
#include <gtest/gtest.h>

#include "audio/AudioFixtures.h"
#include "audio/WavDecoder.h"

namespace {
using namespace audio_fixtures;

// Checks decodeWav, which answers with samples or nothing and gives no reason, against images
// built by pcmWav and soxAdpcm. The first test expects layout and sample count, and for stereo
// MS-ADPCM the same samples as sox. The second starts from images of the accepted kinds and breaks
// them by header patches, cuts or an added chunk. Unlike decodeSound, this decoder must refuse
// files cut short, partial frames and a chunk ahead of "fmt ".
std::vector<uint8_t> withU16(std::vector<uint8_t> bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
    return bytes;
}

TEST(WavDecoder, AcceptsPcmAndMsAdpcmMonoOrStereoAtAnyRate) {
    std::vector<uint8_t> adpcmMono, adpcmStereo;
    std::vector<int16_t> decodedMono, decodedStereo;
    std::vector<int> tone;
    // The same 1200 values serve as 1200 mono frames and as 600 stereo frames.
    for (int i = 0; i < 1200; ++i) tone.push_back(i % 30 < 15 ? 5000 : -5000);
    ASSERT_TRUE(soxAdpcm(pcmWav(11025, 1, 16, tone), adpcmMono, decodedMono));
    ASSERT_TRUE(soxAdpcm(pcmWav(7000, 2, 16, tone), adpcmStereo, decodedStereo));
    struct Case {
        const char* name;
        std::vector<uint8_t> wav;
        int rate, channels;
        // Counts values over all channels, so two stereo frames make 4.
        size_t samples;
    } cases[] = {
        {"8-bit mono", pcmWav(5512, 1, 8, {0, 128, 255}), 5512, 1, 3},
        {"16-bit stereo", pcmWav(48000, 2, 16, {1, 2, 3, 4}), 48000, 2, 4},
        // The fact chunk trims the padding of the last block.
        {"MS-ADPCM mono", adpcmMono, 11025, 1, tone.size()},
        {"MS-ADPCM stereo", adpcmStereo, 7000, 2, tone.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PcmBuffer> pcm = decodeWav(c.wav.data(), c.wav.size());
        ASSERT_TRUE(pcm);
        EXPECT_EQ(pcm->layout, (SampleLayout{c.rate, c.channels}));
        EXPECT_EQ(pcm->samples.size(), c.samples);
    }
    const std::optional<PcmBuffer> stereo = decodeWav(adpcmStereo.data(), adpcmStereo.size());
    ASSERT_TRUE(stereo);
    // sox's decoding includes the last block's padding; only the values that were encoded are
    // compared.
    decodedStereo.resize(tone.size());
    EXPECT_EQ(stereo->samples, decodedStereo);
}

TEST(WavDecoder, RefusesOtherEncodingsLayoutsAndDamagedData) {
    const std::vector<uint8_t> good = pcmWav(8000, 1, 16, {1, 2, 3, 4, 5, 6});
    std::vector<int> tone(2000, 0);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = i % 20 < 10 ? 3000 : -3000;
    std::vector<uint8_t> adpcm;
    std::vector<int16_t> ignored;
    ASSERT_TRUE(soxAdpcm(pcmWav(8000, 1, 16, tone), adpcm, ignored));

    std::vector<uint8_t> listFirst = good;  // A LIST chunk before "fmt ".
    {
        // Twelve bytes in all, which push "fmt " from byte 12 to byte 24.
        std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
        listFirst.insert(listFirst.begin() + 12, list.begin(), list.end());
    }
    // The data chunk still declares 12 bytes, but 8 are left.
    std::vector<uint8_t> truncatedData(good.begin(), good.end() - 4);
    std::vector<uint8_t> hugeData = good;  // A data chunk claiming 3 GiB in a tiny file.
    // Byte 43 is the top byte of the little-endian data size, so 12 becomes 0xC000000C.
    hugeData[43] = 0xC0;
    std::vector<uint8_t> oddData = good;  // Data size not a whole frame.
    // Eleven bytes are all present, but make five 16-bit samples and one byte over.
    oddData[40] = 11;
    oddData.push_back(0);
    std::vector<uint8_t> cutAdpcm(adpcm.begin(), adpcm.end() - 10);
    std::vector<uint8_t> badPredictor = adpcm;  // First block header's predictor 7 of 7.
    // Walks the chunks because "data" does not sit at a fixed offset in sox's file; the strict
    // bound makes sure byte `at + 8` exists.
    for (size_t at = 12; at + 8 < badPredictor.size();) {
        const uint32_t size =
            badPredictor[at + 4] | (badPredictor[at + 5] << 8) | (badPredictor[at + 6] << 16);
        if (std::equal(badPredictor.begin() + static_cast<long>(at),
                       badPredictor.begin() + static_cast<long>(at) + 4, "data")) {
            badPredictor[at + 8] = 0x7F;
            break;
        }
        // Steps over the chunk header, the body and the pad byte that follows an odd body.
        at += 8 + size + (size & 1);
    }

    // The patches leave all other header fields alone. The rate takes two of them, as it is 32
    // bits wide at bytes 24 to 27.
    struct Case {
        const char* name;
        std::vector<uint8_t> wav;
    } cases[] = {
        {"empty", {}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"not RIFF", withU16(good, 0, 'X')},
        {"not WAVE", withU16(good, 8, 'X')},
        {"fmt not at byte 12", listFirst},
        {"IEEE float", withU16(good, 20, 3)},
        {"IMA ADPCM", withU16(good, 20, 0x11)},
        {"extensible", withU16(good, 20, 0xFFFE)},
        {"24-bit PCM", withU16(good, 34, 24)},
        {"three channels", withU16(good, 22, 3)},
        {"no channels", withU16(good, 22, 0)},
        {"rate 0", withU16(withU16(good, 24, 0), 26, 0)},
        {"truncated data chunk", truncatedData},
        {"data chunk claiming gigabytes", hugeData},
        {"partial frame", oddData},
        {"truncated ADPCM block", cutAdpcm},
        {"corrupt ADPCM predictor", badPredictor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decodeWav(c.wav.data(), c.wav.size()));
    }
    EXPECT_FALSE(decodeWav(nullptr, 100));
    // The unpatched image must pass, or the refusals above would prove nothing about the edits.
    EXPECT_TRUE(decodeWav(good.data(), good.size()));
}
}  // namespace
