// Which files `zempack create` treats as pictures, and decoding one whatever its
// format: PNG, JPEG, BMP or GIF, told apart by their first bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zempack/RgbaImage.h"

enum class PictureKind {
    None,         // Not a picture: stored as it is.
    Supported,    // Converted to an image entry.
    Unsupported,  // A picture format the tool does not read: stored as it is, with a warning.
};

// The kind of a file by its extension (any case): png, jpg, jpeg, jpe, jfif, bmp and gif
// are read; other common picture extensions (tga, tiff, webp, ...) are not.
PictureKind pictureKindOf(const std::string& name);

// Decodes a PNG, JPEG, BMP or GIF file (the first frame) chosen by its signature, so a
// picture saved under the wrong extension still converts. False with `error` set when
// the bytes are none of these or damaged.
bool decodePicture(const uint8_t* data, size_t size, RgbaImage& out, std::string& error);
