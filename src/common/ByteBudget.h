// A budget of bytes shared by many holders (the samples of every sound, the pixels of
// every image): a reservation that would pass the limit is refused before anything is
// allocated, so that a game cannot take more than the budget in total. Atomic, since a
// holder may let go on another thread.
#pragma once

#include <atomic>
#include <cstddef>

class ByteBudget {
  public:
    explicit constexpr ByteBudget(size_t limitBytes) : limit_(limitBytes) {}
    ByteBudget(const ByteBudget&) = delete;
    ByteBudget& operator=(const ByteBudget&) = delete;

    // Takes `bytes`; false (and nothing taken) when they do not fit.
    bool reserve(size_t bytes);
    void release(size_t bytes) { used_.fetch_sub(bytes); }
    size_t usedBytes() const { return used_.load(); }
    size_t limitBytes() const { return limit_.load(); }
    // Sets the limit and gives the one it replaces; what is held stays.
    size_t setLimitBytes(size_t bytes) { return limit_.exchange(bytes); }

  private:
    std::atomic<size_t> used_{0};
    std::atomic<size_t> limit_;
};
