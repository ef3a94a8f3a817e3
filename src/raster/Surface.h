// A 16-bit RGB565 surface: width, height, rows top first at a stride padded to
// 4 bytes, and a colour key (-1 for none) that keyed drawing skips. The memory holds
// kTailPadding bytes more than the rows, so that a 32-bit read of the last pixel (as
// rotation's gathered samples make) stays inside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct Surface {
    int width = 0;
    int height = 0;
    int stride = 0;  // Bytes per row: (2 * width + 3) & ~3.
    int32_t colourKey = -1;
    std::unique_ptr<uint16_t[]> memory;

    static constexpr size_t kTailPadding = 2;
    // The largest side and the most row memory a surface may have: no handheld game
    // needs more, and a bad image header must not make the runtime take gigabytes.
    static constexpr int64_t kMaxSide = int64_t{1} << 20;
    static constexpr size_t kMaxBytes = size_t{1} << 29;

    // True for a size `create` takes (both sides 1 to kMaxSide, rows within kMaxBytes),
    // so that tools can refuse in advance what the runtime would refuse.
    static bool sizeAllowed(int64_t width, int64_t height);
    // A surface of the given size with undefined contents; null when the size is not
    // allowed or the memory cannot be had.
    static std::unique_ptr<Surface> create(int width, int height);
    // The bytes `create` takes for that size; 0 when it refuses the size.
    static size_t memoryBytesFor(int width, int height);
    size_t memoryBytes() const { return byteSize() + kTailPadding; }

    static int strideFor(int width) { return (2 * width + 3) & ~3; }

    uint16_t* row(int y) { return memory.get() + static_cast<size_t>(y) * (stride / 2); }
    const uint16_t* row(int y) const {
        return memory.get() + static_cast<size_t>(y) * (stride / 2);
    }
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(memory.get()); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(memory.get()); }
    size_t byteSize() const { return static_cast<size_t>(stride) * static_cast<size_t>(height); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};
