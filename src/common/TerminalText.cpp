// Escaping for the terminal: a walk over the bytes that recognises each well-formed UTF-8
// sequence (no overlong forms, no surrogates, nothing past U+10FFFF) and hands every
// piece, kept or escaped, to one writer.
#include "common/TerminalText.h"

#include <cstdint>

namespace {
// The length of the well-formed UTF-8 sequence at the start of `text`, 0 when none.
size_t sequenceLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // The range of the second byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // Overlong below U+0800.
        if (lead == 0xED) high = 0x9F;  // Surrogates.
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // Overlong below U+10000.
        if (lead == 0xF4) high = 0x8F;  // Past U+10FFFF.
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

bool isControl(std::string_view sequence) {
    const uint8_t lead = static_cast<uint8_t>(sequence[0]);
    if (sequence.size() == 1) return (lead < 0x20 && lead != '\t') || lead == 0x7F;
    // U+0080 to U+009F, which some terminals obey as C1 controls.
    return sequence.size() == 2 && lead == 0xC2 && static_cast<uint8_t>(sequence[1]) <= 0x9F;
}

// Calls `put(piece)` for the pieces of the escaped text, in order.
template <class Put>
void escape(std::string_view text, Put put) {
    static const char kHex[] = "0123456789abcdef";
    const auto escapeByte = [&](uint8_t byte) {
        if (byte == 0x1B) {
            put(std::string_view("\\033"));
        } else {
            const char escaped[] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
            put(std::string_view(escaped, sizeof escaped));
        }
    };
    size_t kept = 0;  // Start of the run of text that passes unchanged.
    size_t at = 0;
    while (at < text.size()) {
        const size_t length = sequenceLength(text.substr(at));
        if (length != 0 && !isControl(text.substr(at, length))) {
            at += length;
            continue;
        }
        if (at > kept) put(text.substr(kept, at - kept));
        const size_t bad = length == 0 ? 1 : length;
        for (size_t i = 0; i < bad; ++i) escapeByte(static_cast<uint8_t>(text[at + i]));
        at += bad;
        kept = at;
    }
    if (at > kept) put(text.substr(kept, at - kept));
}
}  // namespace

std::string terminalSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    escape(text, [&](std::string_view piece) { out.append(piece); });
    return out;
}

void writeTerminalLine(FILE* out, std::string_view text) {
    escape(text, [&](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), out); });
    std::fputc('\n', out);
}
