// The memory that converted sound samples may hold at once, summed over every loaded
// sound and every voice that keeps samples of its own. A load that would pass it fails
// before anything is allocated, so a game cannot ask for more than the budget in total.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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
    // Why `bytes` of samples at `rate` Hz do not fit, with the limit and what is in use.
    static std::string refusal(uint64_t bytes, int rate);
};

// Bytes taken from the budget for as long as the hold lives, grown step by step (the
// samples of a sound while it decodes).
class BudgetHold {
  public:
    BudgetHold() = default;
    ~BudgetHold() { SampleBudget::release(bytes_); }
    BudgetHold(const BudgetHold&) = delete;
    BudgetHold& operator=(const BudgetHold&) = delete;

    // Takes `more` bytes as well; false (and nothing taken) when they do not fit.
    bool grow(uint64_t more);
    size_t bytes() const { return bytes_; }
    // Hands the bytes held to the caller, who must release them.
    size_t take() {
        const size_t bytes = bytes_;
        bytes_ = 0;
        return bytes;
    }

  private:
    size_t bytes_ = 0;
};

// Shares `pcm`, charged to the budget as `bytes` (already reserved) until the last
// owner lets go; on failure the reservation is released and the result is null.
std::shared_ptr<const PcmBuffer> shareCharged(PcmBuffer&& pcm, size_t bytes);
