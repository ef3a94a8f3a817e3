// Decoding of the sounds a game ships, held in memory, to signed 16-bit samples at the
// file's own rate in mono or stereo: any format the sound file reader knows, with the
// WAVE rules it adds on top (a "fact" count trims only compressed encodings; a short
// last ADPCM block decodes as far as it goes; refusals name the encoding).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "audio/AudioFormat.h"

class BudgetHold;

// The lowest sample rate a sound may have; below it a few bytes would convert to
// minutes of output.
constexpr uint32_t kMinSoundRate = 1000;

// The decoded samples, charged to `hold`, or nullopt with `failure` saying why: not a
// sound file, a format or encoding not read, a rate below the minimum, no channels, no
// "data" chunk, damaged data, or more samples than the budget has room for. A "data"
// chunk that declares more than the file holds (a file cut short, or the placeholder
// size of a file written as a stream) gives the whole frames, or ADPCM blocks, that are
// present, the last block decoded as far as it goes.
std::optional<PcmBuffer> decodeSound(const uint8_t* data, size_t size, BudgetHold& hold,
                                     std::string& failure);
