// The SDL audio device: opened in the mixer's own format (SDL converts it to the
// hardware's), its callback handing each buffer to the sound system's pull.
#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>

#ifndef _WIN32
#include "platform/sdl/AlsaQuiet.h"
#endif

namespace {
// About 20 ms of output per device callback, as a power of two.
Uint16 deviceBufferFrames(int frequency) {
    Uint16 frames = 256;
    while (frames < 4096 && frames * 50 < frequency) frames = static_cast<Uint16>(frames * 2);
    return frames;
}
}  // namespace

bool SdlAudioDevice::open(const OutputFormat& format, Pull pull, void* user) {
    close();
#ifndef _WIN32
    quietAlsaErrors();  // Windows has no ALSA.
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    pull_ = pull;
    user_ = user;
    SDL_AudioSpec wanted{};
    wanted.freq = format.layout.frequency;
    wanted.format = format.bits == 16 ? AUDIO_S16SYS : AUDIO_U8;
    wanted.channels = static_cast<Uint8>(format.layout.channels);
    wanted.samples = deviceBufferFrames(format.layout.frequency);
    wanted.callback = &SdlAudioDevice::callback;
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

void SdlAudioDevice::callback(void* self, uint8_t* stream, int length) {
    const auto* device = static_cast<SdlAudioDevice*>(self);
    device->pull_(device->user_, stream, static_cast<size_t>(std::max(length, 0)));
}

void SdlAudioDevice::close() {
    if (device_ == 0) return;
    // Returns once the callback has finished, so nothing pulls after this.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
