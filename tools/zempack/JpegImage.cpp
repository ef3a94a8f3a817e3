// JPEG decoding through libjpeg. The library reports errors with longjmp, so the
// decoding step holds no C++ object with a destructor; the pixels go into an RgbaImage
// sized before the jump point can be reached from inside the scanline loop.
#include "zempack/JpegImage.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <string>
#include <vector>

namespace {

// Progressive files may hold any number of scans, each one a pass over the whole
// picture; real encoders write about ten, so many more is a damaged or hostile file.
constexpr int kMaxScans = 256;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    char warning[JMSG_LENGTH_MAX];  // The first warning: data the library stepped over.
    bool cutShort;                  // The data ended before the picture did.
    unsigned rowsBeforeEnd;
};

[[noreturn]] void onError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// A warning (a damaged segment the library steps over, data that ends early) still gives
// a picture; the first one is kept for the person packing the game.
void onMessage(j_common_ptr info, int level) {
    if (level >= 0) return;  // Trace messages.
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    if (info->err->msg_code == JWRN_JPEG_EOF && !manager->cutShort) {
        manager->cutShort = true;
        manager->rowsBeforeEnd =
            info->is_decompressor ? reinterpret_cast<j_decompress_ptr>(info)->output_scanline : 0;
    }
    if (manager->warning[0] == 0) info->err->format_message(info, manager->warning);
}

void onProgress(j_common_ptr info) {
    auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
    if (decoder->input_scan_number > kMaxScans) {
        auto* manager = reinterpret_cast<ErrorManager*>(info->err);
        std::snprintf(manager->message, sizeof manager->message, "more than %d scans", kMaxScans);
        std::longjmp(manager->jump, 1);
    }
}

// CMYK as Adobe writes it (inverted, 255 = no ink) to RGB.
void cmykRowToRgba(const uint8_t* cmyk, uint8_t* rgba, size_t width) {
    for (size_t x = 0; x < width; ++x) {
        const unsigned k = cmyk[4 * x + 3];
        for (int c = 0; c < 3; ++c)
            rgba[4 * x + c] = static_cast<uint8_t>((cmyk[4 * x + c] * k + 127) / 255);
        rgba[4 * x + 3] = 255;
    }
}

bool decodeInto(jpeg_decompress_struct* decoder, ErrorManager* manager, const uint8_t* data,
                size_t size, RgbaImage* image, std::vector<uint8_t>* cmykRow) {
    if (setjmp(manager->jump)) return false;
    jpeg_create_decompress(decoder);
    jpeg_mem_src(decoder, data, static_cast<unsigned long>(size));
    jpeg_read_header(decoder, TRUE);
    const bool cmyk =
        decoder->jpeg_color_space == JCS_CMYK || decoder->jpeg_color_space == JCS_YCCK;
    decoder->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    if (!allocateRgba(*image, decoder->image_width, decoder->image_height)) {
        std::snprintf(manager->message, sizeof manager->message, "%s",
                      pictureSizeRefusal(decoder->image_width, decoder->image_height).c_str());
        return false;
    }
    if (cmyk) cmykRow->resize(static_cast<size_t>(image->width) * 4);
    jpeg_start_decompress(decoder);
    const size_t rowBytes = static_cast<size_t>(image->width) * 4;
    while (decoder->output_scanline < decoder->output_height) {
        uint8_t* row = image->pixels.data() + decoder->output_scanline * rowBytes;
        JSAMPROW target = cmyk ? cmykRow->data() : row;
        if (jpeg_read_scanlines(decoder, &target, 1) != 1) break;
        if (cmyk) cmykRowToRgba(cmykRow->data(), row, static_cast<size_t>(image->width));
    }
    jpeg_finish_decompress(decoder);
    return true;
}

}  // namespace

bool decodeJpeg(const uint8_t* data, size_t size, RgbaImage& out, std::string& error) {
    if (size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) {
        error = "not a JPEG file";
        return false;
    }
    jpeg_decompress_struct decoder{};
    ErrorManager manager{};
    decoder.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = onError;
    manager.base.emit_message = onMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = onProgress;
    decoder.progress = &progress;
    RgbaImage image;
    std::vector<uint8_t> cmykRow;
    const bool decoded = decodeInto(&decoder, &manager, data, size, &image, &cmykRow);
    jpeg_destroy_decompress(&decoder);
    if (!decoded) {
        error = manager.message[0] ? manager.message : "cannot decode JPEG";
        return false;
    }
    if (manager.cutShort)
        image.warning = "cut short: its data ends after " + std::to_string(manager.rowsBeforeEnd) +
                        " of " + std::to_string(image.height) + " rows; the rest is grey";
    else if (manager.warning[0])
        image.warning = std::string("damaged (") + manager.warning + "), decoded as far as it goes";
    out = std::move(image);
    return true;
}
