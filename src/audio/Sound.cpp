// Loading of sound effects from sound files.
#include "audio/Sound.h"

#include "audio/PcmConvert.h"
#include "audio/SampleBudget.h"
#include "audio/SoundDecoder.h"

bool Sound::loadSound(const uint8_t* data, size_t size, const SampleLayout& layout) {
    samples_.reset();
    failure_.clear();
    std::optional<PcmBuffer> decoded;
    {
        // The decoded samples are charged while they decode, so that no file can decode
        // past the budget; the converted ones are charged in their place.
        BudgetHold hold;
        decoded = decodeSound(data, size, hold, failure_);
        if (!decoded) return false;
        if (decoded->layout == layout) {
            samples_ = shareCharged(std::move(*decoded), hold.take());
            if (!samples_) failure_ = "out of memory";
            return samples_ != nullptr;
        }
    }
    samples_ = convertPcm(*decoded, layout, &failure_);
    return samples_ != nullptr;
}
