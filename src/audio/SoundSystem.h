// The sound system: a fixed set of sound and music channels over one output.
// (Skeleton: open and close only; the mixer fills this in.)
#pragma once

#include <string>

class SoundSystem {
public:
    SoundSystem() = default;
    ~SoundSystem() { close(); }
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Chooses the output before open: the SDL audio device, or headless (a device that
    // consumes at the pace of the active clock), optionally writing the mix to a WAV file.
    void setHeadless(bool headless, const std::string& wavPath = "");
    bool open(int frequency, int bits, bool stereo, int musicChannels, int soundChannels);
    void close();
    bool isOpen() const { return open_; }
    // Headless: mixes what the active clock says is due since the last call.
    void pump();
    void stopAllSounds();
    void stopAllMusics();

private:
    bool open_ = false;
    bool headless_ = false;
    std::string wavPath_;
};
