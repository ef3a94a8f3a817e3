// Reading JPEG files (baseline and progressive; grey, colour and CMYK) into RGBA pixels
// through libjpeg, every pixel opaque.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zempack/RgbaImage.h"

// False (with `error` set to a short reason) when the bytes are not a readable JPEG.
bool decodeJpeg(const uint8_t* data, size_t size, RgbaImage& out, std::string& error);
