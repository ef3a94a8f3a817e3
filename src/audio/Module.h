// A module of the sound system: a copy of a module file, a loop flag and a volume. A
// 31-sample MOD keeps its channel tag (in the player's spelling); any other format the
// module player identifies by its own header is kept as it is. Each play loads it into
// a player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Module {
  public:
    static constexpr int kFullVolume = 64;

    Module() = default;
    virtual ~Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Keeps a copy of a 31-sample MOD whose channel tag gives at least one channel (one
    // with 1 to 32 channels must also parse), or of another format the player reads that
    // has channels. False (and nothing loaded) otherwise.
    bool loadModule(const uint8_t* data, size_t size);
    bool isLoaded() const { return !bytes_.empty(); }
    // Why the last load failed, in words for the person running the game.
    const std::string& failure() const { return failure_; }
    // The count the MOD tag gives, or the channels of another format's module.
    int channelCount() const { return channels_; }
    // True for a module of another format than MOD.
    bool otherFormat() const { return otherFormat_; }
    // A MOD plays with 1 to 32 channels; another format with any it has.
    bool playable() const;
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    int volume() const { return volume_; }

  protected:
    void setFailure(const std::string& why) { failure_ = why; }

  private:
    std::string failure_;
    std::vector<uint8_t> bytes_;
    int channels_ = 0;
    bool otherFormat_ = false;
    bool loop_ = false;
    int volume_ = kFullVolume;
};
