// The built-in font of print: 7 pixels high, 1 to 5 wide, upper case only. A constant
// table of 9-byte records (code, rows 0-6 with bit 7 the leftmost column, width),
// ended by a record whose code byte is 0.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kPrintGlyphHeight = 7;
inline constexpr int kPrintGlyphRecordSize = 9;
inline constexpr int kPrintGlyphRecordCount = 68;

extern const std::array<uint8_t, kPrintGlyphRecordCount * kPrintGlyphRecordSize + 1>
    kPrintGlyphTable;
