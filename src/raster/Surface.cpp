// Surface allocation with overflow and size checks.
#include "raster/Surface.h"

#include <algorithm>
#include <new>

namespace {
// Larger surfaces are refused like an allocation failure: no handheld game needs one,
// and a bad image header must not make the runtime try to take gigabytes.
constexpr size_t kMaxSurfaceBytes = size_t{1} << 29;
}  // namespace

std::unique_ptr<Surface> Surface::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > (1 << 20) || height > (1 << 20)) return nullptr;
    const size_t stride = static_cast<size_t>(strideFor(width));
    const size_t bytes = stride * static_cast<size_t>(height);
    if (bytes / stride != static_cast<size_t>(height) || bytes > kMaxSurfaceBytes) return nullptr;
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
