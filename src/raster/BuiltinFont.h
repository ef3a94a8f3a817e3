// The built-in font: 7 pixels high, 1 to 5 wide, upper case only. A constant table of
// 9-byte records (code, rows 0-6 with bit 7 the leftmost column, width), ended by a
// record whose code byte is 0, and the one decoder that print and the window's overlay
// both draw from.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kBuiltinGlyphHeight = 7;
inline constexpr int kBuiltinGlyphRecordSize = 9;
inline constexpr int kBuiltinGlyphRecordCount = 68;

extern const std::array<uint8_t, kBuiltinGlyphRecordCount * kBuiltinGlyphRecordSize + 1>
    kBuiltinGlyphTable;

// One glyph as it is drawn: `width` columns of kBuiltinGlyphHeight rows.
struct BuiltinGlyph {
    int width = 0;
    const uint8_t* rows = nullptr;  // Bit 7 is the leftmost column.

    bool ink(int column, int row) const { return (rows[row] & (0x80 >> column)) != 0; }
};

// The glyph of `code`, or null when the font has none. Where the table holds two records
// of one code, the later is the glyph.
const BuiltinGlyph* builtinGlyph(uint8_t code);

// The code whose glyph stands for `c`: lower-case letters are drawn in upper case.
inline uint8_t builtinGlyphCode(char c) {
    const auto code = static_cast<uint8_t>(c);
    return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 'a' + 'A') : code;
}
