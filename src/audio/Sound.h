// A sound effect of the sound system: decoded samples in the mixer's layout, a loop flag
// and a volume. Voices share the samples, so a sound can go while its voices play out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/AudioFormat.h"

class Sound {
  public:
    static constexpr int kFullVolume = 64;

    Sound() = default;
    virtual ~Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Decodes a sound file (WAVE, AIFF, FLAC, Ogg Vorbis, Opus, MP3) and converts it to
    // `layout`; the sound keeps its own copy, charged to the sample budget. False (and
    // nothing loaded) for data the decoder refuses or samples that do not fit the budget.
    bool loadSound(const uint8_t* data, size_t size, const SampleLayout& layout);
    bool isLoaded() const { return samples_ != nullptr; }
    // Why the last load failed, in words for the person running the game.
    const std::string& failure() const { return failure_; }
    const std::shared_ptr<const PcmBuffer>& samples() const { return samples_; }

    // Used by the next play.
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    int volume() const { return volume_; }

  protected:
    void setFailure(const std::string& why) { failure_ = why; }

  private:
    std::string failure_;
    std::shared_ptr<const PcmBuffer> samples_;
    bool loop_ = false;
    int volume_ = kFullVolume;
};
