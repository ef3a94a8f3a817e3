// Surface allocation with overflow and size checks.
#include "framework/Surface.h"

#include <algorithm>
#include <new>

namespace {
// Larger surfaces are refused like an allocation failure: no handheld game needs one,
// and a bad image header must not make the runtime try to take gigabytes.
constexpr size_t kMaxSurfaceBytes = size_t{1} << 29;
}  // namespace

size_t Surface::memoryBytesFor(int width, int height) {
    if (width <= 0 || height <= 0 || width > (1 << 20) || height > (1 << 20)) return 0;
    const size_t stride = static_cast<size_t>(strideFor(width));
    const size_t bytes = stride * static_cast<size_t>(height);
    if (bytes / stride != static_cast<size_t>(height) || bytes > kMaxSurfaceBytes) return 0;
    return bytes + kTailPadding;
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
    std::fill(surface->memory.get() + bytes / 2, surface->memory.get() + elements, uint16_t{0});
    surface->width = width;
    surface->height = height;
    surface->stride = static_cast<int>(stride);
    return surface;
}
