// Sizing an RGBA picture within the limit the runtime's surfaces set.
#include "zempack/RgbaImage.h"

#include <cstddef>
#include <new>

#include "raster/Surface.h"

namespace {

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Fuzzing builds take at most 2048 x 2048 pixels, so that a small input claiming a huge
// picture cannot outlast the per-input timeout under the sanitizers.
constexpr uint64_t kMaxFuzzPixels = uint64_t(1) << 22;
#endif

// 1234567 as "1,234,567".
std::string grouped(int64_t value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

bool pictureSizeAllowed(int64_t width, int64_t height) {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    if (width > 0 && height > 0 &&
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxFuzzPixels)
        return false;
#endif
    return Surface::sizeAllowed(width, height);
}

std::string pictureSizeRefusal(int64_t width, int64_t height) {
    const std::string size = grouped(width) + " \xC3\x97 " + grouped(height);
    if (width <= 0 || height <= 0) return "bad picture size: " + size;
    if (width > Surface::kMaxSide || height > Surface::kMaxSide)
        return "image too large: " + size + " has a side over the " + grouped(Surface::kMaxSide) +
               "-pixel limit";
    return "image too large: " + size + " is over the " +
           grouped(static_cast<int64_t>(Surface::kMaxBytes / 2)) + "-pixel limit";
}

bool allocateRgba(RgbaImage& image, int64_t width, int64_t height) {
    if (!pictureSizeAllowed(width, height)) return false;
    try {
        image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    return true;
}
