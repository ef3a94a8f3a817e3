// Telling picture files apart by extension for the packer, and by signature for the
// decoder.
#include "zempack/PictureFile.h"

#include <algorithm>
#include <cctype>

#include "zempack/BmpImage.h"
#include "zempack/GifImage.h"
#include "zempack/JpegImage.h"
#include "zempack/PngImage.h"

namespace {

// Classifies pictures in two independent ways. pictureKindOf sees only the name, which it reduces
// to a lower-case extension and looks up in fixed lists; decodePicture sees only the bytes and
// passes the whole buffer to the decoder whose signature matches.
std::string lowerExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    const size_t slash = name.rfind('/');
    // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension, not
    // "2/readme".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = name.substr(dot + 1);
    // tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool isOneOf(const std::string& extension, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* e) { return extension == e; });
}

}  // namespace

PictureKind pictureKindOf(const std::string& name) {
    const std::string extension = lowerExtension(name);
    if (isOneOf(extension, {"png", "jpg", "jpeg", "jpe", "jfif", "bmp", "gif"}))
        return PictureKind::Supported;
    if (isOneOf(extension, {"tga",  "tif",  "tiff", "webp", "psd", "ico", "cur",     "pcx",
                            "ppm",  "pgm",  "pbm",  "pnm",  "xpm", "xbm", "svg",     "avif",
                            "heic", "heif", "jxl",  "jp2",  "j2k", "qoi", "dds",     "exr",
                            "hdr",  "lbm",  "iff",  "xcf",  "kra", "ase", "aseprite"}))
        return PictureKind::Unsupported;
    return PictureKind::None;
}

bool decodePicture(const uint8_t* data, size_t size, RgbaImage& out, std::string& error) {
    auto startsWith = [&](const char* signature, size_t length) {
        // The length test comes first, so a short or empty buffer is not read. The cast matters
        // where char is signed: '\x89' would be -119 there and would not equal the byte 137.
        return size >= length && std::equal(signature, signature + length, data,
                                            [](char a, uint8_t b) { return uint8_t(a) == b; });
    };
    // Four bytes are enough to choose the decoder; decodePng checks the full 8-byte signature
    // itself.
    if (startsWith("\x89PNG", 4)) return decodePng(data, size, out, error);
    if (startsWith("\xFF\xD8\xFF", 3)) return decodeJpeg(data, size, out, error);
    if (startsWith("GIF8", 4)) return decodeGif(data, size, out, error);
    if (startsWith("BM", 2)) return decodeBmp(data, size, out, error);
    error = "not a PNG, JPEG, BMP or GIF picture";
    return false;
}
