// Reading BMP files into RGBA pixels: 1 to 32 bits per pixel, bit-field masks, run
// lengths and OS/2 headers; alpha only where a BITMAPV4/V5 alpha mask declares it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zempack/RgbaImage.h"

// False (with `error` set to a short reason) when the bytes are not a readable BMP; a
// file cut short gives the rows it holds, with `out.warning` saying so.
bool decodeBmp(const uint8_t* data, size_t size, RgbaImage& out, std::string& error);
