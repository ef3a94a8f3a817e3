// Writes PNG fixtures to memory through libpng; the libpng calls sit in a function
// without C++ objects, since libpng reports errors with longjmp.
#include "tools/PngFixture.h"

#include <png.h>

namespace {

// Encodes a described picture as a PNG in memory. The public function prepares row pointers,
// palette and transparent grey as plain arrays, then hands them to a helper that makes the libpng
// calls, whose output is appended to the caller's vector. Any failure yields an empty result.
void appendBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but a null callback would select libpng's default, which treats the io
// pointer as a FILE.
void flushNothing(png_structp) {}

bool writeFixture(const PngFixture* f, png_bytep* rows, png_color* palette, int paletteSize,
                  png_color_16* grey, std::vector<uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp first returns zero; a later libpng error jumps back here with a nonzero value, so one
    // branch frees both structs.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(f->width), static_cast<png_uint_32>(f->height),
                 f->bitDepth, f->colourType,
                 f->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (paletteSize > 0) png_set_PLTE(png, info, palette, paletteSize);
    if (!f->paletteAlpha.empty())
        png_set_tRNS(png, info, const_cast<png_bytep>(f->paletteAlpha.data()),
                     static_cast<int>(f->paletteAlpha.size()), nullptr);
    if (grey) png_set_tRNS(png, info, nullptr, 0, grey);
    png_write_info(png, info);
    // Takes the whole image at once and makes the repeated passes Adam7 needs, so `rows` must
    // cover the full height.
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<uint8_t> encodePngFixture(const PngFixture& fixture) {
    // Row length is derived from the data: 48 bytes over 3 rows give 16 each. Zero height avoids
    // the division.
    const size_t rowBytes =
        fixture.height > 0 ? fixture.rows.size() / static_cast<size_t>(fixture.height) : 0;
    std::vector<png_bytep> rows;
    for (int y = 0; y < fixture.height; ++y)
        rows.push_back(const_cast<png_bytep>(fixture.rows.data()) +
                       static_cast<size_t>(y) * rowBytes);
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < fixture.palette.size(); i += 3)
        palette.push_back(
            png_color{fixture.palette[i], fixture.palette[i + 1], fixture.palette[i + 2]});
    png_color_16 grey{};
    grey.gray = static_cast<png_uint_16>(fixture.transparentGrey);
    std::vector<uint8_t> out;
    // A negative transparentGrey passes null, so no grey tRNS chunk is written.
    if (!writeFixture(&fixture, rows.data(), palette.data(), static_cast<int>(palette.size()),
                      fixture.transparentGrey >= 0 ? &grey : nullptr, &out))
        return {};
    return out;
}
