// The budget is one byte budget for the process. Voices may drop the last reference to
// samples on the mixing thread, which the budget allows.
#include "audio/SampleBudget.h"

#include <new>

#include "common/ByteBudget.h"

namespace {
ByteBudget& budget() {
    static ByteBudget samples(SampleBudget::kDefaultLimitBytes);
    return samples;
}
}  // namespace

bool SampleBudget::reserve(size_t bytes) {
    return budget().reserve(bytes);
}

void SampleBudget::release(size_t bytes) {
    budget().release(bytes);
}

size_t SampleBudget::usedBytes() {
    return budget().usedBytes();
}

size_t SampleBudget::limitBytes() {
    return budget().limitBytes();
}

size_t SampleBudget::setLimitBytes(size_t bytes) {
    return budget().setLimitBytes(bytes);
}

std::shared_ptr<const PcmBuffer> shareCharged(PcmBuffer&& pcm, size_t bytes) {
    PcmBuffer* owned = nullptr;
    try {
        owned = new PcmBuffer(std::move(pcm));
    } catch (const std::bad_alloc&) {
        SampleBudget::release(bytes);
        return nullptr;
    }
    try {
        return std::shared_ptr<const PcmBuffer>(owned, [bytes](const PcmBuffer* p) {
            delete p;
            SampleBudget::release(bytes);
        });
    } catch (const std::bad_alloc&) {
        return nullptr;  // The deleter has run: the buffer and its charge are gone.
    }
}
