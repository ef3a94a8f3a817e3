// Small JPEG, GIF and BMP files written for the tests: JPEG and GIF through the
// libraries' encoders, BMP byte by byte, so the tool's readers meet files they did not
// write themselves.
#pragma once

#include <cstdint>
#include <vector>

// A JPEG at quality 100 without chroma subsampling. `components` is 1 (grey), 3 (RGB)
// or 4 (CMYK, stored inverted with an Adobe marker); `samples` holds that many bytes
// per pixel.
std::vector<uint8_t> encodeJpegFixture(int width, int height, int components,
                                       const std::vector<uint8_t>& samples,
                                       bool progressive = false);

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    int transparentIndex = -1;     // Written in a graphics control block when >= 0.
    std::vector<uint8_t> indices;  // Row by row, top first.
    int delay = 0;                 // Hundredths of a second; a control block when not 0.
    int disposal = 0;              // DISPOSE_*; a control block when not 0.
};

// A GIF89a with a global colour table (R, G, B per entry; a power of two entries).
std::vector<uint8_t> encodeGifFixture(int screenWidth, int screenHeight,
                                      const std::vector<uint8_t>& palette,
                                      const std::vector<GifFrame>& frames);

// An uncompressed BMP with a 40-byte info header: 24 bits (`rgba` alpha ignored) or 32
// bits (alpha bytes written as given), rows bottom first unless `topDown`.
std::vector<uint8_t> encodeBmpFixture(int width, int height, int bits,
                                      const std::vector<uint8_t>& rgba, bool topDown = false);

// An uncompressed bit-field BMP of 16 or 32-bit `pixels` (the stored values, rows top
// first) with masks red, green, blue, alpha, and an info header of `headerSize` bytes:
// 40 (the three colour masks after it), 108 (BITMAPV4) or 124 (BITMAPV5).
std::vector<uint8_t> encodeBitfieldBmpFixture(int width, int height, int bits,
                                              const std::vector<uint32_t>& masks, int headerSize,
                                              const std::vector<uint32_t>& pixels);
