// The window's overlay text and note: the picture to show is a copy of the back buffer
// with the text drawn on it in the built-in font, word-wrapped on a dark band (the note's
// at the foot, faded by its strength), so the back buffer itself (what screenshots and
// scripts read) never changes.
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "framework/Window.h"
#include "text/PrintGlyphTable.h"

namespace {
constexpr int kMargin = 2;
constexpr int kLineHeight = kPrintGlyphHeight + 2;
constexpr uint16_t kInk = 0xFFFF;
constexpr uint16_t kBand = 0x3000;  // A dark red behind the text.
constexpr int kSolid = 256;         // A note's full strength.
constexpr size_t kNoteLines = 2;

// The glyph record of each code; a later record of a code wins.
const std::array<const uint8_t*, 256>& glyphRecords() {
    static const std::array<const uint8_t*, 256> records = [] {
        std::array<const uint8_t*, 256> found{};
        for (size_t at = 0; kPrintGlyphTable[at] != 0; at += kPrintGlyphRecordSize)
            found[kPrintGlyphTable[at]] = &kPrintGlyphTable[at];
        return found;
    }();
    return records;
}

const uint8_t* glyphFor(char c) {
    unsigned char code = static_cast<unsigned char>(c);
    if (code >= 'a' && code <= 'z') code = static_cast<unsigned char>(code - 'a' + 'A');
    return glyphRecords()[code];
}

int advanceOf(char c) {
    const uint8_t* glyph = glyphFor(c);
    return (glyph ? glyph[kPrintGlyphRecordSize - 1] : 0) + 1;
}

int widthOf(std::string_view text) {
    int width = 0;
    for (char c : text) width += advanceOf(c);
    return width;
}

// Breaks the text into lines no wider than `width`, at spaces where it can.
std::vector<std::string_view> wrap(std::string_view text, int width) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t fits = 0;
        int used = 0;
        while (fits < text.size() && used + advanceOf(text[fits]) <= width)
            used += advanceOf(text[fits++]);
        if (fits == 0) fits = 1;  // Narrower than one glyph: one glyph a line.
        if (fits < text.size()) {
            const size_t space = text.substr(0, fits + 1).rfind(' ');
            if (space != std::string_view::npos && space > 0) fits = space;
        }
        lines.push_back(text.substr(0, fits));
        text.remove_prefix(fits);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    return lines;
}

// `colour` over `under` at `strength` (0 to kSolid), channel by channel.
uint16_t mix(uint16_t colour, uint16_t under, int strength) {
    if (strength >= kSolid) return colour;
    const auto channel = [&](int shift, int mask) {
        const int a = (colour >> shift) & mask, b = (under >> shift) & mask;
        return ((b + (a - b) * strength / kSolid) & mask) << shift;
    };
    return static_cast<uint16_t>(channel(11, 0x1F) | channel(5, 0x3F) | channel(0, 0x1F));
}

void fill(Surface& s, int x0, int y0, int x1, int y1, uint16_t colour, int strength = kSolid) {
    for (int y = std::max(0, y0); y < std::min(s.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(s.width, x1); ++x)
            s.row(y)[x] = mix(colour, s.row(y)[x], strength);
}

void drawLine(Surface& s, int x, int y, std::string_view text, int strength = kSolid) {
    for (char c : text) {
        if (const uint8_t* glyph = glyphFor(c)) {
            const int w = glyph[kPrintGlyphRecordSize - 1];
            for (int r = 0; r < kPrintGlyphHeight; ++r)
                for (int col = 0; col < w; ++col)
                    if ((glyph[1 + r] & (0x80 >> col)) && s.contains(x + col, y + r))
                        s.row(y + r)[x + col] = mix(kInk, s.row(y + r)[x + col], strength);
        }
        x += advanceOf(c);
    }
}

void drawOverlay(Surface& s, std::string_view text) {
    const std::vector<std::string_view> lines = wrap(text, s.width - 2 * kMargin);
    const int height = static_cast<int>(lines.size()) * kLineHeight + kMargin;
    const int top = std::max(0, (s.height - height) / 2);
    fill(s, 0, top, s.width, top + height, kBand);
    int y = top + kMargin;
    for (std::string_view line : lines) {
        if (y >= s.height) break;
        drawLine(s, std::max(kMargin, (s.width - widthOf(line)) / 2), y, line);
        y += kLineHeight;
    }
}
// The note at the foot of the picture: at most two lines; when the text needs more, the
// second is cut short with "..." before the tail.
void drawNote(Surface& s, const std::string& text, const std::string& tail, int strength) {
    const int width = s.width - 2 * kMargin;
    const std::string whole = tail.empty() ? text : text + " " + tail;
    std::vector<std::string_view> lines = wrap(whole, width);
    std::string last;
    if (lines.size() > kNoteLines) {
        const std::string_view rest = std::string_view(text).substr(std::min(
            text.size(), static_cast<size_t>(lines[kNoteLines - 1].data() - whole.data())));
        const std::string end = tail.empty() ? "..." : "... " + tail;
        size_t fits = 0;
        int used = widthOf(end);
        while (fits < rest.size() && used + advanceOf(rest[fits]) <= width)
            used += advanceOf(rest[fits++]);
        last = std::string(rest.substr(0, fits)) + end;
        lines.resize(kNoteLines);
        lines.back() = last;
    }
    const int height = static_cast<int>(lines.size()) * kLineHeight + kMargin;
    const int top = std::max(0, s.height - height);
    fill(s, 0, top, s.width, s.height, kBand, strength);
    int y = top + kMargin;
    for (std::string_view line : lines) {
        drawLine(s, kMargin, y, line, strength);
        y += kLineHeight;
    }
}
}  // namespace

const Surface& Window::pictureToShow(const Surface& backBuffer) {
    if (overlayText_.empty() && noteStrength_ <= 0) return backBuffer;
    if (!overlaid_ || overlaid_->width != backBuffer.width ||
        overlaid_->height != backBuffer.height) {
        overlaid_ = Surface::create(backBuffer.width, backBuffer.height);
        if (!overlaid_) return backBuffer;
    }
    std::copy(backBuffer.bytes(), backBuffer.bytes() + backBuffer.byteSize(), overlaid_->bytes());
    if (!overlayText_.empty()) drawOverlay(*overlaid_, overlayText_);
    if (noteStrength_ > 0) drawNote(*overlaid_, noteText_, noteTail_, noteStrength_);
    return *overlaid_;
}
