// What the chunks of a RIFF WAVE image say, found by walking them from byte 12: the
// "fmt " fields, the "fact" count and where the "data" chunk lies, with how much of it
// is present. The sound reader uses it for the rules it adds to the library's parsing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Encoding tags of the "fmt " chunk the reader treats specially.
constexpr uint16_t kWavPcm = 0x0001;
constexpr uint16_t kWavMsAdpcm = 0x0002;
constexpr uint16_t kWavFloat = 0x0003;
constexpr uint16_t kWavImaAdpcm = 0x0011;
constexpr uint16_t kWavExtensible = 0xFFFE;

struct WavChunks {
    bool haveFormat = false;
    uint16_t encoding = 0;  // The sub-format's tag for the extensible format.
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    uint16_t samplesPerBlock = 0;  // ADPCM only, from the format's extra bytes.
    bool haveFact = false;
    uint32_t factFrames = 0;
    bool haveData = false;
    size_t dataAt = 0;          // Offset of the data chunk's first sample byte.
    uint64_t dataDeclared = 0;  // The size its header states.
    size_t dataPresent = 0;     // The bytes of it the file holds, at most the declared size.

    bool dataCut() const { return dataDeclared > dataPresent; }
    // PCM and float are stored frame by frame; everything else is compressed.
    bool compressed() const { return encoding != kWavPcm && encoding != kWavFloat; }
};

// The chunks of a little-endian RIFF WAVE image; nullopt for anything else.
std::optional<WavChunks> scanWavChunks(const uint8_t* data, size_t size);

// The name of a WAVE encoding tag ("A-law", "MP3 inside WAVE", ...), or "encoding 0x...".
std::string wavEncodingName(uint16_t encoding);
