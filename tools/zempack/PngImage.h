// Reading PNG files of any colour type and depth into 8-bit RGBA pixels through libpng
// (palette, grey and low depths expanded, 16 bits cut to 8, tRNS turned into alpha).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zempack/RgbaImage.h"

// False (with `error` set to a short reason) when the bytes are not a readable PNG.
bool decodePng(const uint8_t* data, size_t size, RgbaImage& out, std::string& error);
bool readPngFile(const std::string& path, RgbaImage& out, std::string& error);
