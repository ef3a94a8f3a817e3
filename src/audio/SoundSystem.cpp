// Skeleton of the sound system: records the open state only.
#include "audio/SoundSystem.h"

void SoundSystem::setHeadless(bool headless, const std::string& wavPath) {
    headless_ = headless;
    wavPath_ = wavPath;
}

bool SoundSystem::open(int frequency, int bits, bool, int musicChannels, int soundChannels) {
    if (frequency <= 0 || (bits != 8 && bits != 16) || musicChannels < 0 || soundChannels < 0) return false;
    open_ = true;
    return true;
}

void SoundSystem::close() { open_ = false; }
void SoundSystem::pump() {}
void SoundSystem::stopAllSounds() {}
void SoundSystem::stopAllMusics() {}
