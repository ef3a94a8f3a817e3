// PNG output through libpng.
#include "framework/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "common/Colour.h"
#include "framework/Surface.h"

namespace {
// Writes the rows; kept free of C++ objects with destructors because libpng reports
// errors with longjmp.
bool writeRows(FILE* file, int width, int height, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error in any later call jumps back here with a non-zero value, so this one branch
    // cleans up both a failed info allocation and a failed write.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The header must be written before the rows, and png_write_end closes the stream after them.
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

// Converts the whole image in memory before opening the file. The vectors live here, in the caller
// of writeRows, so a longjmp inside that function skips none of their destructors. Returns false
// when opening, writing or closing fails.
bool writePng(const std::string& path, const Surface& surface) {
    std::vector<png_byte> pixels(static_cast<size_t>(surface.width) * surface.height * 3);
    std::vector<png_bytep> rows(static_cast<size_t>(surface.height));
    for (int y = 0; y < surface.height; ++y) {
        // Rows are packed without padding: at width 240, row 2 starts at byte 2 * 240 * 3 = 1440.
        png_bytep out = pixels.data() + static_cast<size_t>(y) * surface.width * 3;
        rows[static_cast<size_t>(y)] = out;
        const uint16_t* in = surface.row(y);
        for (int x = 0; x < surface.width; ++x) {
            const Rgb8 c = unpackColour(in[x]);
            out[3 * x] = c.red;
            out[3 * x + 1] = c.green;
            out[3 * x + 2] = c.blue;
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = writeRows(file, surface.width, surface.height, rows.data());
    // fclose stands first so that the file is closed even after a failed write; its result counts
    // too, since buffered bytes may only reach the disk here.
    return std::fclose(file) == 0 && ok;
}
