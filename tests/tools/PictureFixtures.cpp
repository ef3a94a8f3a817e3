// Encoders for the picture fixtures of the archive tool's tests.
#include "tools/PictureFixtures.h"

#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on
#include <gif_lib.h>

#include <cstdlib>

// The samples are rows from the top with no padding, width * components bytes each. One component
// is grey, three are RGB, and anything else is taken as CMYK. libjpeg's standard error handler
// exits the process on a fatal error, so there is no failure to return.
std::vector<uint8_t> encodeJpegFixture(int width, int height, int components,
                                       const std::vector<uint8_t>& samples, bool progressive) {
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    // Given a null buffer, libjpeg allocates one itself and enlarges it as needed. The pointer and
    // the length are final only after jpeg_finish_compress.
    jpeg_mem_dest(&encoder, &buffer, &length);
    encoder.image_width = static_cast<JDIMENSION>(width);
    encoder.image_height = static_cast<JDIMENSION>(height);
    encoder.input_components = components;
    encoder.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // The defaults depend on in_color_space, so that is set first. They also overwrite the quality
    // and sampling, so those come after.
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 100, TRUE);
    // One by one sampling keeps the colour channels at full resolution; the default for RGB input
    // would halve them and blend neighbouring pixels.
    for (int c = 0; c < encoder.num_components; ++c)
        encoder.comp_info[c].h_samp_factor = encoder.comp_info[c].v_samp_factor = 1;
    if (progressive) jpeg_simple_progression(&encoder);
    jpeg_start_compress(&encoder, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * components;
    while (encoder.next_scanline < encoder.image_height) {
        // jpeg_write_scanlines moves next_scanline on, which both picks the row and ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + encoder.next_scanline * rowBytes);
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    std::vector<uint8_t> file(buffer, buffer + length);
    jpeg_destroy_compress(&encoder);
    // The buffer belongs to the caller, not the encoder, so destroying the encoder does not free
    // it. The bytes have been copied out by then.
    std::free(buffer);
    return file;
}

namespace {

// giflib's write callback: UserData is the vector given to EGifOpen, and returning less than
// length would signal a failed write.
int appendGif(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

}  // namespace

std::vector<uint8_t> encodeGifFixture(int screenWidth, int screenHeight,
                                      const std::vector<uint8_t>& palette,
                                      const std::vector<GifFrame>& frames) {
    std::vector<uint8_t> file;
    int error = 0;
    GifFileType* gif = EGifOpen(&file, appendGif, &error);
    // Three bytes make a colour. The count must be a power of two, as GifMakeMapObject returns
    // null for others.
    const int count = static_cast<int>(palette.size() / 3);
    ColorMapObject* colours = GifMakeMapObject(count, nullptr);
    for (int i = 0; i < count; ++i)
        colours->Colors[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
    // Selects GIF89a, the version that has graphics control extensions. The screen descriptor call
    // writes the signature, so this has to precede it.
    EGifSetGifVersion(gif, true);
    // The smallest number of bits that can index the palette, at least 1: 2 colours give 1, 16
    // give 4.
    int depth = 1;
    while ((1 << depth) < count) ++depth;
    EGifPutScreenDesc(gif, screenWidth, screenHeight, depth, 0, colours);
    for (const GifFrame& frame : frames) {
        // A control block applies to the image that follows it, so it is written before the
        // descriptor, and left out when the frame has nothing to say in it.
        if (frame.transparentIndex >= 0 || frame.delay || frame.disposal) {
            GraphicsControlBlock control{};
            control.TransparentColor =
                frame.transparentIndex >= 0 ? frame.transparentIndex : NO_TRANSPARENT_COLOR;
            control.DelayTime = frame.delay;
            control.DisposalMode = frame.disposal;
            GifByteType block[4];
            EGifGCBToExtension(&control, block);
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
        }
        // With a null colour map the frame uses the global palette.
        EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced,
                         nullptr);
        // An interlaced frame is written in its four passes.
        std::vector<int> rows;
        // A frame of 8 rows goes out as 0, then 4, then 2 and 6, then 1, 3, 5 and 7. giflib does
        // not reorder the lines it is given.
        const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < (frame.interlaced ? 4 : 1); ++pass)
            for (int y = frame.interlaced ? starts[pass] : 0; y < frame.height;
                 y += frame.interlaced ? steps[pass] : 1)
                rows.push_back(y);
        for (int y : rows) {
            // EGifPutLine takes a line it may write to, so each row is copied out of the const
            // frame.
            std::vector<GifPixelType> line(frame.indices.begin() + y * frame.width,
                                           frame.indices.begin() + (y + 1) * frame.width);
            EGifPutLine(gif, line.data(), frame.width);
        }
    }
    // Closing writes the trailer through appendGif, so file is complete only after this. giflib
    // kept its own copy of the palette, so ours is freed separately.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(colours);
    return file;
}

namespace {

// Overwrites four bytes in place, low byte first, so 54 is stored as 36 00 00 00 in hex. The
// vector must already reach at + 3.
void putU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

// Takes four bytes per pixel, top row first, whatever the depth written; at 24 bits the alpha is
// dropped.
std::vector<uint8_t> encodeBmpFixture(int width, int height, int bits,
                                      const std::vector<uint8_t>& rgba, bool topDown) {
    const size_t bytesPerPixel = static_cast<size_t>(bits / 8);
    // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits take 9 bytes and fill 12.
    // The padding keeps the zeros the file starts with.
    const size_t stride = (static_cast<size_t>(width) * bytesPerPixel + 3) & ~size_t(3);
    std::vector<uint8_t> file(54 + stride * static_cast<size_t>(height), 0);
    file[0] = 'B';
    file[1] = 'M';
    putU32(file, 2, static_cast<uint32_t>(file.size()));
    putU32(file, 10, 54);
    putU32(file, 14, 40);
    putU32(file, 18, static_cast<uint32_t>(width));
    // A negative height marks the rows as stored from the top; otherwise the bottom row comes
    // first.
    putU32(file, 22, static_cast<uint32_t>(topDown ? -height : height));
    file[26] = 1;
    file[28] = static_cast<uint8_t>(bits);
    putU32(file, 34, static_cast<uint32_t>(stride * static_cast<size_t>(height)));
    for (int y = 0; y < height; ++y) {
        const int fileRow = topDown ? y : height - 1 - y;
        uint8_t* out = file.data() + 54 + static_cast<size_t>(fileRow) * stride;
        for (int x = 0; x < width; ++x, out += bytesPerPixel) {
            const uint8_t* p = &rgba[4 * (static_cast<size_t>(y) * width + x)];
            // BMP stores blue, green, red, so the RGB order is reversed.
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
            if (bits == 32) out[3] = p[3];
        }
    }
    return file;
}

// The pixels are already packed to fit the masks; nothing is converted here, and the rows are
// always written bottom first.
std::vector<uint8_t> encodeBitfieldBmpFixture(int width, int height, int bits,
                                              const std::vector<uint32_t>& masks, int headerSize,
                                              const std::vector<uint32_t>& pixels) {
    const size_t bytesPerPixel = static_cast<size_t>(bits / 8);
    const size_t stride = (static_cast<size_t>(width) * bytesPerPixel + 3) & ~size_t(3);
    // After a 40-byte header the three masks follow separately, so the pixels start at 14 + 40 +
    // 12 = 66. A longer header contains its masks: with 108 bytes they start at 122.
    const size_t dataAt = 14 + static_cast<size_t>(headerSize) + (headerSize == 40 ? 12 : 0);
    std::vector<uint8_t> file(dataAt + stride * static_cast<size_t>(height), 0);
    file[0] = 'B';
    file[1] = 'M';
    putU32(file, 2, static_cast<uint32_t>(file.size()));
    putU32(file, 10, static_cast<uint32_t>(dataAt));
    putU32(file, 14, static_cast<uint32_t>(headerSize));
    putU32(file, 18, static_cast<uint32_t>(width));
    putU32(file, 22, static_cast<uint32_t>(height));
    file[26] = 1;
    file[28] = static_cast<uint8_t>(bits);
    file[30] = 3;  // Bit fields.
    putU32(file, 34, static_cast<uint32_t>(stride * static_cast<size_t>(height)));
    // Both layouts put the masks at offset 54. A longer header gets a fourth, so masks must then
    // hold four values and the header be at least 56 bytes.
    for (size_t i = 0; i < (headerSize == 40 ? 3u : 4u); ++i) putU32(file, 54 + 4 * i, masks[i]);
    for (int y = 0; y < height; ++y) {
        uint8_t* out = file.data() + dataAt + static_cast<size_t>(height - 1 - y) * stride;
        // Low byte first: a 16-bit pixel 0x7C1F is stored as 1F 7C.
        for (int x = 0; x < width; ++x, out += bytesPerPixel)
            for (size_t b = 0; b < bytesPerPixel; ++b)
                out[b] =
                    static_cast<uint8_t>(pixels[static_cast<size_t>(y) * width + x] >> (8 * b));
    }
    return file;
}
