// The one lock-free reservation of a byte budget.
#include "common/ByteBudget.h"

bool ByteBudget::reserve(size_t bytes) {
    size_t used = used_.load();
    do {
        const size_t limit = limit_.load();
        if (used > limit || bytes > limit - used) return false;
    } while (!used_.compare_exchange_weak(used, used + bytes));
    return true;
}
