// Conversion of decoded samples to another layout: mono to stereo by copying, stereo to
// mono by averaging, and the rate by linear interpolation.
#pragma once

#include <optional>

#include "audio/AudioFormat.h"

// The largest converted sound, in samples (about 12 minutes of 44.1 kHz stereo).
constexpr size_t kMaxConvertedSamples = size_t{64} << 20;

// The samples in `target` layout; nullopt when the result would exceed the limit or
// memory runs out. The same layout gives an exact copy.
std::optional<PcmBuffer> convertPcm(const PcmBuffer& source, const SampleLayout& target);
