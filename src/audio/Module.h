// A module of the sound system: a copy of a module file and a loop flag. A 31-sample
// MOD keeps its channel tag (in the player's spelling); any other format the module
// player identifies by its own header is kept as it is. Each play loads it into a
// player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/Playable.h"

class Module : public Playable {
  public:
    // Keeps a copy of a 31-sample MOD whose channel tag gives at least one channel (one
    // with 1 to 32 channels must also parse), or of another format the player reads that
    // has channels. False (and nothing loaded) otherwise.
    bool loadModule(const uint8_t* data, size_t size);
    bool isLoaded() const { return !bytes_.empty(); }
    // The count the MOD tag gives, or the channels of another format's module.
    int channelCount() const { return channels_; }
    // True for a module of another format than MOD.
    bool otherFormat() const { return otherFormat_; }
    // A MOD plays with 1 to 32 channels; another format with any it has.
    bool playable() const;
    const std::vector<uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
    int channels_ = 0;
    bool otherFormat_ = false;
};
