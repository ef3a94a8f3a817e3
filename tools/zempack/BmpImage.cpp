// BMP decoding. The size is checked from the header first, so that a few bytes claiming
// a huge picture cost nothing. Uncompressed 16, 24 and 32-bit pictures are read here:
// each channel by its mask, widened to 8 bits by repeating its bits, alpha only from
// the alpha mask of a BITMAPV4/V5 header (or of alpha bit fields) and only when some
// pixel has any. Palette, run-length and OS/2 pictures go through SDL's loader. A file
// cut short decodes as far as it goes.
#include "zempack/BmpImage.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

uint32_t readU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}
uint16_t readU16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
constexpr uint32_t kCoreHeader = 12, kInfoHeader = 40, kV4Header = 108;

struct BmpHeader {
    uint32_t dataOffset = 0;
    uint32_t headerSize = 0;
    int64_t width = 0, height = 0;
    bool topDown = false;
    uint16_t bits = 0;
    uint32_t compression = kRgb;
};

// The file and info header fields; false when the file is cut inside them.
bool readHeader(const uint8_t* data, size_t size, BmpHeader& h) {
    if (size < 26) return false;
    h.dataOffset = readU32(data + 10);
    h.headerSize = readU32(data + 14);
    if (h.headerSize == kCoreHeader) {
        h.width = readU16(data + 18);
        h.height = readU16(data + 20);
        h.bits = readU16(data + 24);
        return true;
    }
    if (size < 34) return false;
    h.width = static_cast<int32_t>(readU32(data + 18));
    const int64_t height = static_cast<int32_t>(readU32(data + 22));
    h.topDown = height < 0;
    h.height = std::llabs(height);
    h.bits = readU16(data + 28);
    h.compression = readU32(data + 30);
    return true;
}

// One channel of a bit-field pixel.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    bool set(uint32_t m) {
        mask = m;
        if (m == 0) return true;
        shift = std::countr_zero(m);
        bits = std::popcount(m);
        return std::countr_one(m >> shift) == bits;  // One run of bits, no gaps.
    }
    // The channel's value widened to 8 bits by repeating its bits: 4-bit 0xF is 0xFF.
    uint8_t of(uint32_t pixel) const {
        if (bits == 0) return 0;  // A channel the masks leave out.
        const uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
        uint32_t out = 0;
        for (int at = 8 - bits; at > -bits; at -= bits) out |= at >= 0 ? v << at : v >> -at;
        return static_cast<uint8_t>(out);
    }
};

bool decodedHere(const BmpHeader& h) {
    const bool infoHeader = h.headerSize >= kInfoHeader && h.headerSize != 64;  // 64: OS/2 2.x.
    if (!infoHeader) return false;
    if (h.bits == 24) return h.compression == kRgb;
    return (h.bits == 16 || h.bits == 32) &&
           (h.compression == kRgb || h.compression == kBitFields ||
            h.compression == kAlphaBitFields);
}

std::string cutShortWarning(int64_t rows, int64_t height) {
    return "cut short: " + std::to_string(rows) + " of " + std::to_string(height) +
           " rows are there; the rest is see-through";
}

bool decodeDirect(const uint8_t* data, size_t size, const BmpHeader& h, RgbaImage& image,
                  std::string& error) {
    // The masks follow a 40-byte header and sit at the same place in the longer ones.
    constexpr size_t kMasksAt = 14 + kInfoHeader;
    Channel red, green, blue, alpha;
    bool masksGood = true;
    if (h.compression == kRgb) {
        const bool wide = h.bits == 32;
        red.set(wide ? 0x00FF0000 : 0x7C00);
        green.set(wide ? 0x0000FF00 : 0x03E0);
        blue.set(wide ? 0x000000FF : 0x001F);
    } else {
        const bool alphaMask = h.headerSize >= kV4Header || h.compression == kAlphaBitFields;
        if (size < kMasksAt + (alphaMask ? 16 : 12)) {
            error = "damaged: cut off inside its colour masks";
            return false;
        }
        masksGood = red.set(readU32(data + kMasksAt)) && green.set(readU32(data + kMasksAt + 4)) &&
                    blue.set(readU32(data + kMasksAt + 8)) &&
                    alpha.set(alphaMask ? readU32(data + kMasksAt + 12) : 0);
    }
    if (!masksGood) {
        error = "damaged: a colour mask whose bits are not together";
        return false;
    }
    const size_t pixelBytes = h.bits / 8u;
    const uint64_t stride = (static_cast<uint64_t>(h.width) * h.bits + 31) / 32 * 4;
    if (h.dataOffset >= size) {
        error = "damaged: no pixel data";
        return false;
    }
    if (!allocateRgba(image, h.width, h.height)) {
        error = pictureSizeRefusal(h.width, h.height);
        return false;
    }
    // Rows in the order the file stores them, so a file cut short keeps the rows it has.
    int64_t rows = 0;
    bool anyAlpha = false;
    for (; rows < h.height; ++rows) {
        const uint64_t rowAt = h.dataOffset + static_cast<uint64_t>(rows) * stride;
        if (rowAt + h.width * pixelBytes > size) break;
        const int64_t y = h.topDown ? rows : h.height - 1 - rows;
        const uint8_t* in = data + rowAt;
        uint8_t* out = image.pixels.data() + static_cast<size_t>(y) * image.width * 4;
        for (int64_t x = 0; x < h.width; ++x, in += pixelBytes, out += 4) {
            const uint32_t pixel = pixelBytes == 2   ? readU16(in)
                                   : pixelBytes == 3 ? (in[0] | in[1] << 8 | in[2] << 16)
                                                     : readU32(in);
            out[0] = pixelBytes == 3 ? in[2] : red.of(pixel);
            out[1] = pixelBytes == 3 ? in[1] : green.of(pixel);
            out[2] = pixelBytes == 3 ? in[0] : blue.of(pixel);
            out[3] = alpha.mask ? alpha.of(pixel) : 255;
            anyAlpha = anyAlpha || out[3] != 0;
        }
    }
    if (rows == 0) {
        error = "damaged: no whole row of pixels";
        return false;
    }
    // An alpha channel that is zero everywhere is padding: the picture is opaque.
    if (alpha.mask && !anyAlpha) {
        for (int64_t r = 0; r < rows; ++r) {
            const int64_t y = h.topDown ? r : h.height - 1 - r;
            uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width * 4;
            for (int64_t x = 0; x < h.width; ++x) row[4 * x + 3] = 255;
        }
    }
    // Rows that are not there stay see-through.
    if (rows < h.height) image.warning = cutShortWarning(rows, h.height);
    return true;
}

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

SurfacePtr sdlLoad(const uint8_t* data, size_t size) {
    SDL_RWops* source =
        SDL_RWFromConstMem(data, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
    return SurfacePtr(source ? SDL_LoadBMP_RW(source, 1) : nullptr);
}

// Palette, run-length and OS/2 pictures through SDL. A file cut short is padded: with
// zero bytes up to its last row, or with an end-of-picture code for run lengths.
bool decodeWithSdl(const uint8_t* data, size_t size, const BmpHeader& h, RgbaImage& image,
                   std::string& error) {
    SurfacePtr loaded = sdlLoad(data, size);
    std::string warning;
    if (!loaded) {
        const std::string why = SDL_GetError();
        const bool runLengths =
            h.headerSize >= kInfoHeader && (h.compression == kRle8 || h.compression == kRle4);
        const uint64_t stride = (static_cast<uint64_t>(h.width) * h.bits + 31) / 32 * 4;
        const uint64_t whole = runLengths ? size + 2 : h.dataOffset + stride * h.height;
        if (whole > size && whole - size <= (uint64_t{1} << 30) && h.dataOffset < size) {
            std::vector<uint8_t> padded(data, data + size);
            padded.resize(static_cast<size_t>(whole), 0);
            if (runLengths) padded.back() = 1;  // 0, 1: the end of the picture.
            loaded = sdlLoad(padded.data(), padded.size());
            warning =
                "cut short: its pixel data ends early, so the last rows it stores are "
                "missing";
        }
        if (!loaded) {
            error = why;
            return false;
        }
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || !allocateRgba(image, rgba->w, rgba->h)) {
        error = rgba ? pictureSizeRefusal(rgba->w, rgba->h) : "cannot convert the pixels";
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(
            image.pixels.data() + y * rowBytes,
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            rowBytes);
    // These kinds have no alpha: whatever the palette's spare bytes hold is not one.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    image.warning = warning;
    return true;
}

}  // namespace

bool decodeBmp(const uint8_t* data, size_t size, RgbaImage& out, std::string& error) {
    if (size < 2 || data[0] != 'B' || data[1] != 'M') {
        error = "not a BMP file";
        return false;
    }
    BmpHeader header;
    if (!readHeader(data, size, header)) {
        error = "damaged: cut off inside its header";
        return false;
    }
    if (!pictureSizeAllowed(header.width, header.height)) {
        error = pictureSizeRefusal(header.width, header.height);
        return false;
    }
    RgbaImage image;
    const bool decoded = decodedHere(header) ? decodeDirect(data, size, header, image, error)
                                             : decodeWithSdl(data, size, header, image, error);
    if (!decoded) return false;
    out = std::move(image);
    return true;
}
