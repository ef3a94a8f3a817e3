// BMP decoding: the picture's size is checked from the header first, so that a few
// bytes claiming a huge picture cost nothing; SDL then loads the file from memory and
// converts it to RGBA.
#include "zempack/BmpImage.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

int32_t readI32(const uint8_t* bytes) {
    return static_cast<int32_t>(
        static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
        static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

// Width and height from the info header (the old 12-byte header holds 16-bit sides; a
// negative height marks rows stored top first).
bool headerSize(const uint8_t* data, size_t size, int64_t& width, int64_t& height) {
    if (size < 26) return false;
    if (readI32(data + 14) == 12) {
        width = data[18] | data[19] << 8;
        height = data[20] | data[21] << 8;
    } else {
        width = readI32(data + 18);
        height = std::llabs(static_cast<int64_t>(readI32(data + 22)));
    }
    return true;
}

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

bool decodeBmp(const uint8_t* data, size_t size, RgbaImage& out, std::string& error) {
    if (size < 2 || data[0] != 'B' || data[1] != 'M') {
        error = "not a BMP file";
        return false;
    }
    int64_t width = 0, height = 0;
    if (!headerSize(data, size, width, height) || !pictureSizeAllowed(width, height)) {
        error = "bad or too large picture size";
        return false;
    }
    SDL_RWops* source =
        SDL_RWFromConstMem(data, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
    SurfacePtr loaded(source ? SDL_LoadBMP_RW(source, 1) : nullptr);
    if (!loaded) {
        error = SDL_GetError();
        return false;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    RgbaImage image;
    if (!rgba || !allocateRgba(image, rgba->w, rgba->h)) {
        error = "cannot convert the pixels";
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(
            image.pixels.data() + y * rowBytes,
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            rowBytes);
    out = std::move(image);
    return true;
}
