// Conversion of decoded samples to the output layout, done once when a sound is loaded:
// mono to stereo by copying, stereo to mono by averaging, and the rate by a band-limited
// resampler, so that tones keep their level and nothing folds back below the new rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "audio/AudioFormat.h"

// How many frames `frames` at `fromRate` become at `toRate` (at least 1 unless 0).
uint64_t convertedFrameCount(uint64_t frames, int fromRate, int toRate);

// The samples in `target` layout, shared and charged to the sample budget until the
// last owner lets go. Null when they would not fit the budget, memory runs out or a
// layout is not one the mixer plays; `failure`, when given, then says why.
std::shared_ptr<const PcmBuffer> convertPcm(const PcmBuffer& source, const SampleLayout& target,
                                            std::string* failure = nullptr);
