// The window's overlay text and note: the picture to show is a copy of the back buffer
// with the text drawn on it in the built-in font through the raster core, word-wrapped on
// a dark band (the note's at the foot, faded by its strength), so the back buffer itself
// (what screenshots and scripts read) never changes.
#include <algorithm>
#include <string_view>
#include <vector>

#include "game/Window.h"
#include "raster/BuiltinFont.h"
#include "raster/Raster.h"

namespace {
constexpr int kMargin = 2;
constexpr int kLineHeight = kBuiltinGlyphHeight + 2;
constexpr uint16_t kInk = 0xFFFF;
constexpr uint16_t kBand = 0x3000;  // A dark red behind the text.
constexpr int kSolid = 256;         // A note's full strength.
constexpr size_t kNoteLines = 2;

const BuiltinGlyph* glyphFor(char c) {
    return builtinGlyph(builtinGlyphCode(c));
}

int advanceOf(char c) {
    const BuiltinGlyph* glyph = glyphFor(c);
    return (glyph ? glyph->width : 0) + 1;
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

// Draws what goes over the picture at a strength: mix() in place of the raster core's
// blending, so that a note can fade in steps of 1/256.
class StrengthShader final : public PixelShader {
  public:
    explicit StrengthShader(int strength) : strength_(strength) {}
    uint16_t shade(uint16_t source, uint16_t destination) override {
        return mix(source, destination, strength_);
    }

  private:
    int strength_;
};

// Drawing on the whole of `s` through `shader`.
DrawState drawingOn(Surface& s, PixelShader& shader) {
    DrawState state;
    state.target = &s;
    state.clip = Rect{0, 0, s.width, s.height};
    state.shader = &shader;
    return state;
}

void fill(Surface& s, int x0, int y0, int x1, int y1, uint16_t colour, int strength = kSolid) {
    StrengthShader shader(strength);
    raster::fillRect(drawingOn(s, shader), x0, y0, x1, y1, colour);
}

void drawLine(Surface& s, int x, int y, std::string_view text, int strength = kSolid) {
    StrengthShader shader(strength);
    const DrawState state = drawingOn(s, shader);
    for (char c : text) {
        if (const BuiltinGlyph* glyph = glyphFor(c)) {
            for (int r = 0; r < kBuiltinGlyphHeight; ++r)
                for (int col = 0; col < glyph->width; ++col)
                    if (glyph->ink(col, r)) raster::pixel(state, x + col, y + r, kInk);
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
