// Output of the sound system: the SDL device callback pulls the mixer; the headless
// pump pulls exactly the frames the clock's elapsed milliseconds correspond to, keeping
// the fraction, so a headless run's audio neither drifts nor depends on the machine.
#include "audio/SoundSystem.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "audio/AlsaQuiet.h"
#include "common/Clock.h"
#include "common/UserMessage.h"

namespace {
constexpr size_t kPumpBlockFrames = 4096;

// About 20 ms of output per device callback, as a power of two.
Uint16 deviceBufferFrames(int frequency) {
    Uint16 frames = 256;
    while (frames < 4096 && frames * 50 < frequency) frames = static_cast<Uint16>(frames * 2);
    return frames;
}
}  // namespace

void SoundSystem::setHeadless(bool headless, const std::string& wavPath) {
    headless_ = headless;
    wavPath_ = wavPath;
}

SampleLayout SoundSystem::soundLayout() const {
    return isOpen() ? mixer_.format().layout : SampleLayout{};
}

bool SoundSystem::open(int frequency, int bits, bool stereo, int musicChannels, int soundChannels) {
    close();
    OutputFormat format;
    format.layout = SampleLayout{frequency, stereo ? 2 : 1};
    format.bits = bits;
    if (!mixer_.open(format, musicChannels, soundChannels)) return false;
    if (!wavPath_.empty() && !wavFile_.open(wavPath_, format))
        tellFailure(ExitCode::BadRequest, "cannot write audio to %s", wavPath_.c_str());
    if (headless_) {
        try {
            pumpBuffer_.resize(kPumpBlockFrames * format.frameBytes());
        } catch (const std::bad_alloc&) {
            close();
            return false;
        }
        lastPumpMs_ = millisecondClock();
        pendingThousandths_ = 0;
        return true;
    }
    if (!openDevice(format)) {
        close();
        return false;
    }
    return true;
}

bool SoundSystem::openDevice(const OutputFormat& format) {
    quietAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = format.layout.frequency;
    wanted.format = format.bits == 16 ? AUDIO_S16SYS : AUDIO_U8;
    wanted.channels = static_cast<Uint8>(format.layout.channels);
    wanted.samples = deviceBufferFrames(format.layout.frequency);
    wanted.callback = &SoundSystem::deviceCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts our format to the hardware's.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SoundSystem::deviceCallback(void* user, Uint8* stream, int length) {
    auto* self = static_cast<SoundSystem*>(user);
    const size_t bytes = static_cast<size_t>(std::max(length, 0));
    self->mixer_.mix(stream, bytes / self->mixer_.format().frameBytes());
    self->wavFile_.append(stream, bytes);
}

void SoundSystem::close() {
    if (device_ != 0) {
        // Returns once the callback has finished, so nothing mixes or writes after this.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    mixer_.close();
    outsideOutput_ = false;
    wavFile_.close();
    pumpBuffer_.clear();
    pumpBuffer_.shrink_to_fit();
}

void SoundSystem::mixOut(uint8_t* stream, size_t bytes) {
    if (!isOpen()) {
        std::fill(stream, stream + bytes, uint8_t{0});
        return;
    }
    outsideOutput_ = true;
    mixer_.mix(stream, bytes / mixer_.format().frameBytes());
    wavFile_.append(stream, bytes);
}

void SoundSystem::pump() {
    if (!headless_ || outsideOutput_ || !isOpen() || pumpBuffer_.empty()) return;
    const uint32_t now = millisecondClock();
    const uint32_t elapsed = now - lastPumpMs_;
    lastPumpMs_ = now;
    const OutputFormat& format = mixer_.format();
    pendingThousandths_ +=
        static_cast<uint64_t>(elapsed) * static_cast<uint64_t>(format.layout.frequency);
    uint64_t frames = pendingThousandths_ / 1000;
    pendingThousandths_ %= 1000;
    while (frames > 0) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(frames, kPumpBlockFrames));
        mixer_.mix(pumpBuffer_.data(), n);
        wavFile_.append(pumpBuffer_.data(), n * format.frameBytes());
        frames -= n;
    }
}
