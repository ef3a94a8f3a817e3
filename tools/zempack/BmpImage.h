// Reading BMP files into RGBA pixels through SDL's BMP loader (1 to 32 bits per pixel,
// bit-field masks, alpha where the file declares it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zempack/RgbaImage.h"

// False (with `error` set to a short reason) when the bytes are not a readable BMP.
bool decodeBmp(const uint8_t* data, size_t size, RgbaImage& out, std::string& error);
