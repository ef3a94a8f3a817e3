// PNG output: screenshots through the chunked deflate (PngDeflate.cpp) in a container
// written directly (PngContainer.cpp); libpng with its default settings for the Small
// effort, kept to measure against.
#include "raster/PngWriter.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "common/FileReplace.h"
#include "raster/PngContainer.h"
#include "raster/PngDeflate.h"
#include "raster/Surface.h"

namespace {
// The encoded bytes, in plain malloc'd storage: libpng calls the writer between C
// frames that a C++ exception must not cross, and reports failure with longjmp.
struct PngBuffer {
    unsigned char* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
};

void appendBytes(png_structp png, png_bytep bytes, png_size_t length) {
    auto* out = static_cast<PngBuffer*>(png_get_io_ptr(png));
    if (length > out->capacity - out->size) {
        size_t capacity = out->capacity < 4096 ? 4096 : out->capacity;
        while (capacity - out->size < length) capacity *= 2;
        auto* bigger = static_cast<unsigned char*>(std::realloc(out->data, capacity));
        if (!bigger) png_error(png, "out of memory");
        out->data = bigger;
        out->capacity = capacity;
    }
    std::memcpy(out->data + out->size, bytes, length);
    out->size += length;
}

void flushNothing(png_structp) {}

// Encodes the surface a row at a time with libpng's default settings; kept free of C++
// objects with destructors because libpng reports errors with longjmp. `row` holds one
// widened row.
bool writeRows(PngBuffer* out, const Surface& surface, png_bytep row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width),
                 static_cast<png_uint_32>(surface.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.height; ++y) {
        widenRow(surface.row(y), surface.width, row);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

bool encodePng(const Surface& surface, std::string& bytes, PngEffort effort) {
    if (effort == PngEffort::Fast) {
        // One filter (each byte less the one above), zlib's fastest level and chunks
        // packed in parallel: trying every filter on every row and searching matches at
        // the default level took seconds for a big screen, for files a few tenths
        // smaller. A screen drawn in flat areas and repeated rows still packs well.
        try {
            std::string stream;
            if (!deflateRows(surface, stream)) return false;
            bytes.clear();
            appendPngFile(static_cast<uint32_t>(surface.width),
                          static_cast<uint32_t>(surface.height), stream, bytes);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    std::vector<png_byte> row(static_cast<size_t>(surface.width) * 3);
    PngBuffer out;
    const bool ok = writeRows(&out, surface, row.data());
    if (ok) bytes.assign(reinterpret_cast<const char*>(out.data), out.size);
    std::free(out.data);
    return ok;
}

bool writePng(const std::string& path, const Surface& surface) {
    std::string bytes;
    return encodePng(surface, bytes) && replaceFile(path, bytes);
}
