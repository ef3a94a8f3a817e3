// Decoding of RIFF WAVE images held in memory: 8-bit and 16-bit PCM and 4-bit MS-ADPCM,
// mono or stereo, any rate, to signed 16-bit samples at the file's own rate and layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "audio/AudioFormat.h"

// The decoded samples, or nullopt for anything else: another encoding or sample size,
// a "fmt " chunk that does not start at byte 12, truncated or corrupt data.
std::optional<PcmBuffer> decodeWav(const uint8_t* data, size_t size);
