// Sound data built by the audio tests: PCM WAVE images written byte by byte, MS-ADPCM
// images made with sox, small MOD, XM and S3M modules, and a reader for the WAV files
// we write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio_fixtures {

void putU16(std::vector<uint8_t>& out, uint32_t value);
void putU32(std::vector<uint8_t>& out, uint32_t value);

// A canonical PCM WAVE image; 8-bit samples are given unsigned (0-255), 16-bit signed.
std::vector<uint8_t> pcmWav(int rate, int channels, int bits, const std::vector<int>& samples);

// `pcm` (a WAVE image) encoded by sox as 4-bit MS-ADPCM, and the samples sox itself
// decodes from that encoding; false when sox fails.
bool soxAdpcm(const std::vector<uint8_t>& pcm, std::vector<uint8_t>& adpcm,
              std::vector<int16_t>& decoded);

// A file sox writes as `ending` (ogg, flac, ...) from `input` (its input file and
// effects, "-n -r 8000 synth 1 sine 440" say); empty when sox fails.
std::vector<uint8_t> soxWritten(const std::string& input, const std::string& ending);

// A Fast Tracker II module with `channels` channels and an S3M module with its channel
// settings (0-7 left, 8-15 right, 255 unused): like `squareMod`, one looped square wave
// struck on channel 0 at row 0, two rows (240 ms) a pass.
std::vector<uint8_t> squareXm(int channels);
std::vector<uint8_t> squareS3m(const std::vector<uint8_t>& channelSettings);

// A 31-sample module with `tag` at byte 1080 and patterns for `channels` channels:
// sample 1 is a looped square wave of `level` (of 127) at full volume; pattern 0
// strikes it on the first `struck` channels at row 0 and breaks to the next order at
// row 1, so one pass lasts two rows (240 ms).
std::vector<uint8_t> squareMod(const char tag[4], int channels, int struck = 1, int level = 0x60);

// The samples of a 16-bit PCM WAVE file, with its rate and channel count; false when
// the header is not the one our writer makes.
bool readWavFile(const std::string& path, int& rate, int& channels, std::vector<int16_t>& samples);

// Runs of samples whose magnitude exceeds `threshold`, as [start, end) sample indexes;
// gaps shorter than `bridge` samples are bridged.
struct Stretch {
    size_t start;
    size_t end;
};
std::vector<Stretch> loudStretches(const std::vector<int16_t>& samples, int threshold,
                                   size_t bridge);

}  // namespace audio_fixtures
