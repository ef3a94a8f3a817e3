// What a sound and a module share: the loop flag their next play takes and why their
// last load failed. Neither is copied: tables own them one slot each.
#pragma once

#include <string>

class Playable {
  public:
    virtual ~Playable() = default;
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    // Why the last load failed, in words for the person running the game.
    const std::string& failure() const { return failure_; }

    // Used by the next play.
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }

  protected:
    Playable() = default;
    void setFailure(const std::string& why) { failure_ = why; }

    // Set by the loaders as they go; cleared when a load starts.
    std::string failure_;

  private:
    bool loop_ = false;
};
