// PNG decoding through libpng's transforms. The decoding step holds no C++ object with
// a destructor, because libpng reports errors with longjmp; pixel memory comes from a
// callback into the caller's frame.
#include "zempack/PngImage.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Decodes a PNG held in memory into RGBA rows and keeps what it can of a damaged one. readPngFile
// loads the bytes and decodePng checks the signature, then decodeRgba drives libpng, which pulls
// its input through readBytes and reports trouble through onError. The state struct is shared by
// all of these: it holds the read position, the error text and the count of finished rows, so
// decodePng can still tell after a longjmp whether there are rows worth keeping.
struct ReadState {
    const uint8_t* data;
    size_t size;
    size_t position;
    char message[160];
    char refusal[160];  // Why the size is refused, kept here across libpng's longjmp.
    // Filled in as the rows come, so that what decoded is known after an error.
    uint32_t height = 0;
    uint32_t rowsRead = 0;  // Over every pass of an interlaced picture.
    int passes = 0;
    bool allocated = false;
};

using Allocate = uint8_t* (*)(void* context, uint32_t width, uint32_t height);

// The position never passes the size, so the subtraction cannot wrap. A request for more than is
// left ends the decoding instead of handing over a partial block.
void readBytes(png_structp png, png_bytep out, size_t length) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (length > state->size - state->position) png_error(png, "file is cut short");
    std::memcpy(out, state->data + state->position, length);
    state->position += length;
}

// Copies the message into the state, then jumps to the setjmp in decodeRgba; libpng requires that
// an error handler does not return.
void onError(png_structp png, png_const_charp message) {
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

// An empty handler keeps libpng from printing its warnings to stderr.
void onWarning(png_structp, png_const_charp) {}

bool decodeRgba(ReadState* state, Allocate allocate, void* context) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, onError, onWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Reached a second time, with a nonzero setjmp result, after any later png_error. The row
    // counters live in the caller's state, so they survive the jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, state, readBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);

    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // A tRNS chunk already becomes alpha through png_set_expand; only pictures with neither need
    // the opaque filler to reach four bytes per pixel.
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The rows below are placed four bytes per pixel apart, so any other row length would make
    // libpng write past a row's end.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        png_error(png, "unexpected pixel layout");
    if (!pictureSizeAllowed(width, height)) {
        // The temporary string is destroyed at the end of this statement, before png_error jumps.
        // The buffer is separate from message because onError prints into message, and source and
        // destination must not overlap.
        std::snprintf(state->refusal, sizeof state->refusal, "%s",
                      pictureSizeRefusal(width, height).c_str());
        png_error(png, state->refusal);
    }

    uint8_t* pixels = allocate(context, width, height);
    if (!pixels) png_error(png, "out of memory");
    state->allocated = true;
    state->height = height;
    state->passes = passes;
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) {
            // Every pass of an interlaced picture goes over the same rows and adds its own pixels,
            // so the buffer must keep its content between passes.
            png_read_row(png, pixels + static_cast<size_t>(y) * width * 4, nullptr);
            ++state->rowsRead;
        }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

uint8_t* allocateImage(void* context, uint32_t width, uint32_t height) {
    auto* image = static_cast<RgbaImage*>(context);
    return allocateRgba(*image, width, height) ? image->pixels.data() : nullptr;
}

}  // namespace

bool decodePng(const uint8_t* data, size_t size, RgbaImage& out, std::string& error) {
    ReadState state{};
    state.data = data;
    state.size = size;
    RgbaImage image;
    // The size test comes first because the signature check reads eight bytes.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    if (!decodeRgba(&state, allocateImage, &image)) {
        // Rows that decoded before the data ran out or broke are kept.
        if (!state.allocated || state.rowsRead == 0) {
            error = state.message[0] ? state.message : "cannot decode PNG";
            return false;
        }
        const uint32_t rows = state.passes > 1 ? state.rowsRead % state.height : state.rowsRead;
        // With height 100, 7 passes and 250 rows read, two passes are complete and the message
        // names pass 3. An interlaced picture has no simple count of finished rows, so the pass is
        // told instead.
        image.warning = state.passes > 1
                            ? std::string("cut short (") + state.message + "): it stops in pass " +
                                  std::to_string(state.rowsRead / state.height + 1) + " of " +
                                  std::to_string(state.passes) + " of its interlacing"
                            : std::string("cut short (") + state.message +
                                  "): " + std::to_string(rows) + " of " +
                                  std::to_string(state.height) +
                                  " rows are there; the rest is see-through";
    }
    // The caller's image is replaced only here, so a failed decode leaves it as it was.
    out = std::move(image);
    return true;
}

bool readPngFile(const std::string& path, RgbaImage& out, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open";
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart,
    // and it must be asked before fclose.
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed) {
        error = "cannot read";
        return false;
    }
    return decodePng(bytes.data(), bytes.size(), out, error);
}
