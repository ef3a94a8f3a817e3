// The mixing core: a fixed set of sound and music channels over one output format, and
// `mix`, which any output (a device callback, the headless pump, a test) pulls from.
// Every operation takes the one lock the mix holds, so the game thread may call them
// while another thread mixes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/AudioFormat.h"
#include "audio/Limiter.h"

class Module;
class Sound;

// A channel by number: sound channels first, then music channels. Handles stay valid
// for the mixer's life, so a recorded handle never dangles.
using ChannelHandle = int;
constexpr ChannelHandle kNoChannel = -1;

class Mixer {
  public:
    static constexpr int kMaxChannelsPerKind = 256;
    static constexpr int kMinFrequency = 1000;
    static constexpr int kMaxFrequency = 384000;
    static constexpr int kMaxVolume = 64;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // False (and closed) for a format or channel count outside the limits, or when a
    // module player cannot be made.
    bool open(const OutputFormat& format, int musicChannels, int soundChannels);
    // Silences and frees every channel.
    void close();
    bool isOpen() const { return open_; }
    const OutputFormat& format() const { return format_; }

    // Starts the sound or module at once on a free channel of its kind, with its loop
    // flag, at full volume; kNoChannel when none is free or it cannot play.
    ChannelHandle play(const Sound& sound);
    ChannelHandle play(const Module& module);

    // Pause and resume act on a channel that is not stopped; stop frees the channel.
    // Unknown handles are ignored.
    void pause(ChannelHandle channel);
    void resume(ChannelHandle channel);
    void stop(ChannelHandle channel);
    // 0 to 64; 0 for an unknown handle. Setting clamps to 0 to 64.
    int volume(ChannelHandle channel) const;
    void setVolume(ChannelHandle channel, int volume);
    void stopAllSounds();
    void stopAllMusics();
    // True while the channel plays or is paused.
    bool isBusy(ChannelHandle channel) const;

    // Writes `frames` frames in the output format to `out` (frames * frameBytes bytes),
    // limited to the sample range; voices advance and one-shot voices that end free their
    // channels. Does nothing when closed.
    void mix(void* out, size_t frames);

  private:
    struct Channel;
    static constexpr size_t kBlockFrames = 512;

    Channel* channelAt(ChannelHandle handle) const;
    ChannelHandle reserveFree(bool music);
    void stopKind(bool music);
    void mixBlock(uint8_t* out, size_t frames);
    void addSound(Channel& channel, size_t frames);
    void addMusic(Channel& channel, size_t frames);

    mutable std::mutex mutex_;
    bool open_ = false;
    OutputFormat format_;
    int soundChannels_ = 0;
    int musicChannels_ = 0;
    std::vector<Channel> channels_;
    std::vector<int32_t> accumulator_;  // One block, samples scaled by volume.
    std::vector<int16_t> musicBlock_;   // One block of a module player, then of the mix.
    Limiter limiter_;
};
