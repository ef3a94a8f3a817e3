// Reading the first frame of a GIF file into RGBA pixels through giflib: the frame
// placed on its logical screen, the rest of the screen and the frame's transparent
// colour see-through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zempack/RgbaImage.h"

// False (with `error` set to a short reason) when the bytes are not a readable GIF or
// hold no frame.
bool decodeGif(const uint8_t* data, size_t size, RgbaImage& out, std::string& error);
