// Sizing an RGBA picture within the decoders' shared limit.
#include "zempack/RgbaImage.h"

#include <cstddef>
#include <new>

namespace {

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Fuzzing builds take at most 2048 x 2048 pixels, so that a small input claiming a huge
// picture cannot outlast the per-input timeout under the sanitizers.
constexpr uint64_t kMaxPicturePixels = uint64_t(1) << 22;
#else
constexpr uint64_t kMaxPicturePixels = uint64_t(1) << 28;
#endif

}  // namespace

bool pictureSizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 &&
           static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= kMaxPicturePixels;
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
