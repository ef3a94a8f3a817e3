// The budget is one byte budget for the process. Voices may drop the last reference to
// samples on the mixing thread, which the budget allows.
#include "audio/SampleBudget.h"

#include <cstdio>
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

namespace {
std::string mebibytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
    return text;
}
}  // namespace

std::string SampleBudget::refusal(uint64_t bytes, int rate) {
    return "too long: " + mebibytes(bytes) + " of samples at " + std::to_string(rate) +
           " Hz would pass the " + mebibytes(limitBytes()) + " that sounds may hold (" +
           mebibytes(usedBytes()) + " in use)";
}

bool BudgetHold::grow(uint64_t more) {
    if (more > SIZE_MAX || !SampleBudget::reserve(static_cast<size_t>(more))) return false;
    bytes_ += static_cast<size_t>(more);
    return true;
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
