// Surface allocation with overflow and size checks.
#include "raster/Surface.h"

#include <algorithm>
#include <new>

bool Surface::sizeAllowed(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    const uint64_t stride = static_cast<uint64_t>(strideFor(static_cast<int>(width)));
    return stride * static_cast<uint64_t>(height) <= kMaxBytes;
}

std::unique_ptr<Surface> Surface::create(int width, int height) {
    // Larger surfaces are refused like an allocation failure.
    if (!sizeAllowed(width, height)) return nullptr;
    const size_t stride = static_cast<size_t>(strideFor(width));
    const size_t bytes = stride * static_cast<size_t>(height);
    auto surface = std::make_unique<Surface>();
    const size_t elements = (bytes + kTailPadding) / 2;
    surface->memory.reset(new (std::nothrow) uint16_t[elements]);
    if (!surface->memory) return nullptr;
    std::fill(surface->memory.get() + bytes / 2, surface->memory.get() + elements, uint16_t{0});
    surface->width = width;
    surface->height = height;
    surface->stride = static_cast<int>(stride);
    return surface;
}
