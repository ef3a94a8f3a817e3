// The shape of every numbered resource table: a fixed limit N, N used flags, and an
// array of owners that grows to exactly index + 1 slots. Subsystems supply the type,
// the limit and their texts.
#pragma once

#include <array>
#include <memory>
#include <new>
#include <vector>

#include "binding/Report.h"

template <class T, int N>
class IndexTable {
  public:
    static constexpr int kLimit = N;

    int slotCount() const { return static_cast<int>(slots_.size()); }
    static bool inRange(int index) { return index >= 0 && index < N; }
    bool isUsed(int index) const { return inRange(index) && used_[static_cast<size_t>(index)]; }
    // The object of a used slot, else null.
    T* get(int index) const {
        return isUsed(index) ? slots_[static_cast<size_t>(index)].get() : nullptr;
    }

    // The lowest free index, or N when every slot is used.
    int automaticIndex() const {
        for (int i = 0; i < N; ++i)
            if (!used_[static_cast<size_t>(i)]) return i;
        return N;
    }

    // Grows the array to exactly index + 1 slots when it is shorter, reporting the
    // growth pair with the old and new count. False when memory ran out.
    bool growFor(int index, const MessagePair& texts) {
        if (index + 1 <= slotCount()) return true;
        const int before = slotCount();
        try {
            slots_.resize(static_cast<size_t>(index) + 1);
        } catch (const std::bad_alloc&) {
            return false;
        }
        reportTracePair(texts.log, texts.tagged, before, slotCount());
        return true;
    }

    // Removes the object of a slot (if used) and returns it; the slot becomes free.
    std::unique_ptr<T> take(int index) {
        if (!isUsed(index)) return nullptr;
        used_[static_cast<size_t>(index)] = false;
        return std::move(slots_[static_cast<size_t>(index)]);
    }
    void destroy(int index) { take(index).reset(); }
    // Frees a slot in range and answers true; out of range reports the pair (with the
    // index and the limit) and answers false.
    bool destroyInRange(int index, const char* logFormat, const char* taggedFormat) {
        if (!inRange(index)) {
            reportPair(kReportError, logFormat, taggedFormat, index, N);
            return false;
        }
        destroy(index);
        return true;
    }

    // Stores an object in a slot that the array already reaches; the slot becomes used.
    void put(int index, std::unique_ptr<T> object) {
        slots_[static_cast<size_t>(index)] = std::move(object);
        used_[static_cast<size_t>(index)] = true;
    }

    // Destroys every used object in index order, then releases the array.
    void destroyAll() {
        for (int i = 0; i < slotCount(); ++i) destroy(i);
        slots_.clear();
        slots_.shrink_to_fit();
    }

  private:
    std::vector<std::unique_ptr<T>> slots_;
    std::array<bool, N> used_{};
};

// The slot a creating function uses: with exactly `minimumArgs` arguments the index is
// automatic and the other arguments start at 1; otherwise argument 1 is the index and
// the others start at 2.
struct SlotChoice {
    int index;
    int firstArg;
};
