// Surface allocation with overflow and size checks.
#include "raster/Surface.h"

#include <algorithm>
#include <new>

// Decides which sizes a surface may have and allocates the accepted ones. The byte count for an
// allocation comes from memoryBytesFor, which asks sizeAllowed first, so a refused size and a
// failed allocation both end as null. Sides are bounded before strideFor runs, which keeps its int
// arithmetic from overflowing.
bool Surface::sizeAllowed(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    const uint64_t stride = static_cast<uint64_t>(strideFor(static_cast<int>(width)));
    return stride * static_cast<uint64_t>(height) <= kMaxBytes;
}

size_t Surface::memoryBytesFor(int width, int height) {
    // Larger surfaces are refused like an allocation failure.
    if (!sizeAllowed(width, height)) return 0;
    const size_t stride = static_cast<size_t>(strideFor(width));
    return stride * static_cast<size_t>(height) + kTailPadding;
}

std::unique_ptr<Surface> Surface::create(int width, int height) {
    const size_t memory = memoryBytesFor(width, height);
    if (memory == 0) return nullptr;
    const size_t stride = static_cast<size_t>(strideFor(width));
    const size_t bytes = memory - kTailPadding;
    auto surface = std::make_unique<Surface>();
    const size_t elements = memory / 2;
    surface->memory.reset(new (std::nothrow) uint16_t[elements]);
    if (!surface->memory) return nullptr;
    // Only the tail is zeroed. A 3 x 2 surface has stride 8, so bytes is 16, elements 9, and
    // element 8 alone is set.
    std::fill(surface->memory.get() + bytes / 2, surface->memory.get() + elements, uint16_t{0});
    surface->width = width;
    surface->height = height;
    surface->stride = static_cast<int>(stride);
    return surface;
}
