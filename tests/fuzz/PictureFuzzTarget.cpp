// Fuzz target of the archive tool's picture readers (PNG, JPEG, BMP, GIF by signature):
// a decoded picture has the pixels its size says, converts to an entry the runtime
// reads back at that size, and --keep-opaque leaves no opaque pixel on the key.
#include "fuzz/FuzzTargets.h"
#include "graphics/ImageEntry.h"
#include "zempack/ImageEntry.h"
#include "zempack/PictureFile.h"

std::string fuzzPicture(const uint8_t* data, size_t size) {
    RgbaImage image;
    std::string error;
    if (!decodePicture(data, size, image, error))
        return error.empty() ? "a refusal without a reason" : "";
    if (!pictureSizeAllowed(image.width, image.height)) return "a picture of a refused size";
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (image.pixels.size() != 4 * count) return "pixel bytes not 4 x width x height";
    const KeyColour key{0, true};
    size_t keyedOpaque = 0;
    std::vector<uint16_t> pixels = rgbaToRgb565(image, key, keyedOpaque);
    for (size_t i = 0; i < count; ++i)
        if (image.pixels[4 * i + 3] >= 128 && pixels[i] == key.transparent)
            return "an opaque pixel left on the key colour";
    // Each step's input is freed before the next, so a picture at the size limit stays
    // within the fuzzer's memory limit.
    const int width = image.width, height = image.height;
    image = RgbaImage{};
    std::vector<uint8_t> entry = encodeImageEntry(width, height, pixels.data());
    pixels = {};
    const auto surface = decodeImageEntry(entry.data(), entry.size());
    if (!surface || surface->width != width || surface->height != height)
        return "the entry does not read back at the picture's size";
    return "";
}
