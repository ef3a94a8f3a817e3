// The sound system: the mixer with its output. Windowed runs play through the platform's
// audio device; headless runs have no device and `pump` consumes the mix at the pace of
// the active clock. Either may also write everything it mixes to a WAV file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioDevice.h"
#include "audio/Mixer.h"
#include "audio/WavFileWriter.h"

class SoundSystem {
  public:
    SoundSystem() = default;
    ~SoundSystem() { close(); }
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Chooses the output before open: a platform's device, or none (null: the mix is
    // consumed at the pace of the active clock), optionally writing the mix to a WAV file.
    void setOutput(AudioDevice* device, const std::string& wavPath = "");
    // Opens the output with a fixed set of music and sound channels. False when the
    // format is not supported or the device does not open; the system then stays closed.
    bool open(int frequency, int bits, bool stereo, int musicChannels, int soundChannels);
    // Silences every channel and closes the output (and the WAV file).
    void close();
    bool isOpen() const { return mixer_.isOpen(); }
    // Headless: mixes what the active clock says is due since the last call.
    void pump();
    // An output driven from outside (a browser's audio callback) fills `stream` with
    // the next `bytes` of the mix. From its first call on, `pump` leaves the consuming
    // to it; until then the headless pump keeps the channels moving, silently.
    void mixOut(uint8_t* stream, size_t bytes);

    // The layout sounds are converted to when they load: the output's, or the usual
    // 44.1 kHz stereo while closed.
    SampleLayout soundLayout() const;

    // Channel operations; with the output closed, plays give kNoChannel and the rest do
    // nothing.
    ChannelHandle play(const Sound& sound) { return mixer_.play(sound); }
    ChannelHandle play(const Module& module) { return mixer_.play(module); }
    void pause(ChannelHandle channel) { mixer_.pause(channel); }
    void resume(ChannelHandle channel) { mixer_.resume(channel); }
    void stop(ChannelHandle channel) { mixer_.stop(channel); }
    int volume(ChannelHandle channel) const { return mixer_.volume(channel); }
    void setVolume(ChannelHandle channel, int volume) { mixer_.setVolume(channel, volume); }
    void stopAllSounds() { mixer_.stopAllSounds(); }
    void stopAllMusics() { mixer_.stopAllMusics(); }

    // The mixing core, which a test may pull from directly when no device is open.
    Mixer& mixer() { return mixer_; }

  private:
    static void pullFromDevice(void* self, uint8_t* stream, size_t bytes);

    Mixer mixer_;
    AudioDevice* device_ = nullptr;
    bool deviceOpen_ = false;
    std::string wavPath_;
    WavFileWriter wavFile_;  // Written by the device callback while a device is open.
    uint32_t lastPumpMs_ = 0;
    bool outsideOutput_ = false;       // An outside output has started pulling the mix.
    uint64_t pendingThousandths_ = 0;  // Frames * 1000 owed but not yet mixed.
    std::vector<uint8_t> pumpBuffer_;
};
