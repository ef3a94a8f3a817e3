// Decoding of image entries and the entry-name rule for loadimage.
#include "graphics/ImageEntry.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {
// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not shift
// into a sign bit, and `p` needs no alignment. Bytes 40 01 00 00 (hex) give 0x140, or 320.
int32_t readInt32(const uint8_t* p) {
    const uint32_t value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                           (static_cast<uint32_t>(p[2]) << 16) |
                           (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(value);
}

// True when `name` ends in a full stop and the three letters of `extension` (lower case).
bool endsWithExtension(const std::string& name, const char* extension) {
    // The length test comes first because `name.size() - 4` is unsigned and would wrap for a
    // shorter name.
    if (name.size() < 4 || name[name.size() - 4] != '.') return false;
    for (size_t i = 0; i < 3; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[name.size() - 3 + i]);
        if (std::tolower(c) != extension[i]) return false;
    }
    return true;
}
}  // namespace

std::unique_ptr<Surface> decodeImageEntry(const uint8_t* data, size_t size) {
    if (!data || size < kImageEntryHeaderSize) return nullptr;
    auto surface = Surface::create(readInt32(data), readInt32(data + 4));
    if (!surface) return nullptr;
    const size_t payload = size - kImageEntryHeaderSize;
    const size_t copied = std::min(payload, surface->byteSize());
    // The smaller of the two sizes bounds the copy on both sides: with 16 surface bytes and a
    // payload of 10, 10 are copied and the last 6 zeroed.
    std::memcpy(surface->bytes(), data + kImageEntryHeaderSize, copied);
    std::memset(surface->bytes() + copied, 0, surface->byteSize() - copied);
    return surface;
}

size_t imageEntryMemoryBytes(const uint8_t* data, size_t size) {
    if (!data || size < kImageEntryHeaderSize) return 0;
    return Surface::memoryBytesFor(readInt32(data), readInt32(data + 4));
}

std::string imageEntryName(const std::string& name) {
    // "hero.PNG" becomes "hero.img", while "hero.jpeg" matches no case and becomes
    // "hero.jpeg.img".
    if (endsWithExtension(name, "png") || endsWithExtension(name, "jpg"))
        return name.substr(0, name.size() - 3) + "img";
    if (endsWithExtension(name, "img")) return name;
    return name + ".img";
}
