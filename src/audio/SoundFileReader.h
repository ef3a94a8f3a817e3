// Decoding of sound files held in memory through libsndfile, which tells the formats
// apart by their content: WAVE in every encoding it reads, RF64, AIFF, FLAC, Opus and
// MP3 (Ogg Vorbis has a reader of its own). Samples come out as signed 16-bit, more
// than two channels mixed down to stereo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "audio/AudioFormat.h"

class BudgetHold;

// The samples of at most `maxFrames` frames, at the file's rate, in mono or stereo. The
// samples are charged to `hold` as they decode, so a long file is refused once it would
// pass the sample budget. Nullopt with `failure` set when the library does not read the
// bytes (`opened` then false), the format is not one of those above, the rate is below
// `minRate`, or the budget runs out.
std::optional<PcmBuffer> readSoundFile(const uint8_t* data, size_t size, uint64_t maxFrames,
                                       int minRate, BudgetHold& hold, std::string& failure,
                                       bool& opened);
