// Loading of sound effects from WAVE images.
#include "audio/Sound.h"

#include "audio/PcmConvert.h"
#include "audio/WavDecoder.h"

// Dropping the old samples before decoding returns their budget charge in time for the new ones,
// unless a voice still shares them.
bool Sound::loadWav(const uint8_t* data, size_t size, const SampleLayout& layout) {
    samples_.reset();
    failure_.clear();
    std::optional<PcmBuffer> decoded = decodeWav(data, size, &failure_);
    if (!decoded) return false;
    samples_ = convertPcm(*decoded, layout, &failure_);
    return samples_ != nullptr;
}
