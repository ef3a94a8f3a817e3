// The memory that converted sound samples may hold at once, summed over every loaded
// sound and every voice that keeps samples of its own. A load that would pass it fails
// before anything is allocated, so a game cannot ask for more than the budget in total.
#pragma once

#include <cstddef>
#include <memory>

#include "audio/AudioFormat.h"

class SampleBudget {
  public:
    static constexpr size_t kDefaultLimitBytes = size_t{512} << 20;

    // Takes `bytes` from the budget; false (and nothing taken) when they do not fit.
    static bool reserve(size_t bytes);
    static void release(size_t bytes);
    static size_t usedBytes();
    static size_t limitBytes();
    // Sets the limit and gives the one it replaces; samples already held stay.
    static size_t setLimitBytes(size_t bytes);
};

// Shares `pcm`, charged to the budget as `bytes` (already reserved) until the last
// owner lets go; on failure the reservation is released and the result is null.
std::shared_ptr<const PcmBuffer> shareCharged(PcmBuffer&& pcm, size_t bytes);
