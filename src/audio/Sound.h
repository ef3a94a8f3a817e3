// A sound effect of the sound system: decoded samples in the mixer's layout and a loop
// flag. Voices share the samples, so a sound can go while its voices play out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/AudioFormat.h"
#include "audio/Playable.h"

class Sound : public Playable {
  public:
    // Decodes a sound file (WAVE, AIFF, FLAC, Ogg Vorbis, Opus, MP3) and converts it to
    // `layout`; the sound keeps its own copy, charged to the sample budget. False (and
    // nothing loaded) for data the decoder refuses or samples that do not fit the budget.
    bool loadSound(const uint8_t* data, size_t size, const SampleLayout& layout);
    bool isLoaded() const { return samples_ != nullptr; }
    const std::shared_ptr<const PcmBuffer>& samples() const { return samples_; }

  private:
    std::shared_ptr<const PcmBuffer> samples_;
};
