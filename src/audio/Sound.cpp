// Loading of sound effects from WAVE images.
#include "audio/Sound.h"

#include <new>

#include "audio/PcmConvert.h"
#include "audio/WavDecoder.h"

bool Sound::loadWav(const uint8_t* data, size_t size, const SampleLayout& layout) {
    samples_.reset();
    std::optional<PcmBuffer> decoded = decodeWav(data, size);
    if (!decoded) return false;
    std::optional<PcmBuffer> converted = convertPcm(*decoded, layout);
    if (!converted) return false;
    try {
        samples_ = std::make_shared<const PcmBuffer>(std::move(*converted));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
