// Golden-image comparison through libpng's simplified read and write interface.
#include "graphics/GoldenImage.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

// Decodes PNG files to packed 8-bit RGB, compares two of them and reports the outcome as text,
// where an empty string means success. The actual picture is read first, then either copied over
// the golden file on request or compared with it, size before pixels. The comparison stops at the
// first differing pixel, but the diff image drawn then covers the whole picture. Reading and
// writing share one layout, three bytes a pixel with no row padding, which the offset arithmetic
// relies on.
std::optional<RgbImage> readPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    RgbImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

bool writeRgbPng(const std::string& path, const RgbImage& in) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(in.width);
    image.height = static_cast<png_uint_32>(in.height);
    image.format = PNG_FORMAT_RGB;
    // The first 0 marks the samples as 8-bit rather than 16-bit linear, the second asks for packed
    // rows, so the buffer must hold width * height * 3 bytes.
    return png_image_write_to_file(&image, path.c_str(), 0, in.rgb.data(), 0, nullptr) != 0;
}

namespace {
bool updateRequested() {
    const char* value = std::getenv("ZEM_UPDATE_GOLDEN");
    // An unset variable or any value other than exactly "1" leaves the golden files alone.
    return value && std::strcmp(value, "1") == 0;
}

// Equal pixels dimmed to a quarter of the expected picture, differing ones pure red.
RgbImage diffImage(const RgbImage& expected, const RgbImage& actual) {
    // Both pictures must have the same size, because one offset indexes both. An equal sample of
    // 200 becomes 50, so the red pixels stand out.
    RgbImage diff = expected;
    for (size_t i = 0; i < diff.rgb.size(); i += 3) {
        const bool same = std::memcmp(&expected.rgb[i], &actual.rgb[i], 3) == 0;
        for (size_t c = 0; c < 3; ++c)
            diff.rgb[i + c] =
                same ? static_cast<uint8_t>(expected.rgb[i + c] / 4) : (c == 0 ? 255 : 0);
    }
    return diff;
}

std::string rgbText(const RgbImage& image, size_t offset) {
    std::ostringstream text;
    // Without the casts the stream would print the bytes as characters.
    text << "(" << int(image.rgb[offset]) << ", " << int(image.rgb[offset + 1]) << ", "
         << int(image.rgb[offset + 2]) << ")";
    return text.str();
}
}  // namespace

std::string compareWithGolden(const std::string& actualPath, const std::string& goldenPath,
                              const std::string& outputPrefix) {
    const std::optional<RgbImage> actual = readPng(actualPath);
    if (!actual) return "cannot read the actual image " + actualPath;
    // The check comes after decoding the actual picture, so an unreadable screenshot cannot
    // replace the golden file, and before reading the golden file, which therefore need not exist
    // yet.
    if (updateRequested()) {
        std::error_code error;
        std::filesystem::copy_file(actualPath, goldenPath,
                                   std::filesystem::copy_options::overwrite_existing, error);
        return error ? "cannot update " + goldenPath + ": " + error.message() : "";
    }
    const std::optional<RgbImage> expected = readPng(goldenPath);
    if (!expected)
        return "cannot read the golden image " + goldenPath + " (ZEM_UPDATE_GOLDEN=1 writes it)";

    std::ostringstream problem;
    if (actual->width != expected->width || actual->height != expected->height) {
        problem << "size " << actual->width << "x" << actual->height << ", expected "
                << expected->width << "x" << expected->height;
    } else {
        for (size_t i = 0; i < actual->rgb.size(); i += 3) {
            if (std::memcmp(&actual->rgb[i], &expected->rgb[i], 3) == 0) continue;
            // At width 160, byte offset 966 is pixel 322, which is column 2 of row 2.
            const size_t pixel = i / 3;
            problem << "first difference at pixel (" << pixel % static_cast<size_t>(actual->width)
                    << ", " << pixel / static_cast<size_t>(actual->width)
                    << "): " << rgbText(*actual, i) << ", expected " << rgbText(*expected, i);
            writeRgbPng(outputPrefix + ".diff.png", diffImage(*expected, *actual));
            break;
        }
    }
    if (problem.tellp() == 0) return "";
    writeRgbPng(outputPrefix + ".actual.png", *actual);
    writeRgbPng(outputPrefix + ".expected.png", *expected);
    problem << "; images written to " << outputPrefix << ".{actual,expected,diff}.png"
            << " (ZEM_UPDATE_GOLDEN=1 accepts the new picture)";
    return problem.str();
}
