// A module of the sound system: a copy of a 31-sample MOD file (with its channel tag in
// the player's spelling) and a loop flag. Each play loads it into a player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Module {
  public:
    Module() = default;
    virtual ~Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Checks the channel tag and keeps a copy; a module with 1 to 32 channels must also
    // parse. False (and nothing loaded) otherwise.
    bool loadMod(const uint8_t* data, size_t size);
    bool isLoaded() const { return !bytes_.empty(); }
    // Why the last load failed, in words for the person running the game.
    const std::string& failure() const { return failure_; }
    // The count the tag gives; only 1 to 32 channels play.
    int channelCount() const { return channels_; }
    bool playable() const;
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }

  protected:
    void setFailure(const std::string& why) { failure_ = why; }

  private:
    std::string failure_;
    std::vector<uint8_t> bytes_;
    int channels_ = 0;
    bool loop_ = false;
};
