// Decoding of RIFF WAVE images held in memory: 8-bit and 16-bit PCM and 4-bit MS-ADPCM,
// mono or stereo, at 1000 Hz or more, to signed 16-bit samples at the file's own rate
// and layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "audio/AudioFormat.h"

// The lowest sample rate a sound may have; below it a few bytes would convert to
// minutes of output.
constexpr uint32_t kMinWavRate = 1000;

// The decoded samples, or nullopt for anything else: another encoding or sample size, a
// "fmt " chunk that does not start at byte 12, a rate below the minimum, no "data"
// chunk, or data that does not decode. A "data" chunk that declares more than the file
// holds (a file cut short, or the placeholder size of a file written as a stream) gives
// the whole frames, or MS-ADPCM blocks, that are present, the last block decoded as far
// as it goes. `failure`, when given, says why nothing was decoded.
std::optional<PcmBuffer> decodeWav(const uint8_t* data, size_t size,
                                   std::string* failure = nullptr);
