// The glyph fast path held to its per-pixel twin: every kernel table this processor runs,
// forced in turn, on random glyphs, clips, positions and target contents, and on every
// coverage level.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "raster/RasterGrid.h"
#include "raster/RasterKernels.h"
#include "raster/Surface.h"
#include "text/GlyphShader.h"
#include "text/GlyphSpans.h"

namespace {

// Coverage with the padding a cached glyph has; a third of the bytes take the extremes
// 0 and 255, where rounding differences would show first.
struct TestGlyph {
    std::vector<uint8_t> bytes;
    GlyphCoverage view;
};

TestGlyph randomGlyph(Random& random) {
    TestGlyph glyph;
    const int width = random.in(1, 40), rows = random.in(1, 12);
    const int stride = glyphStride(width);
    glyph.bytes.assign(static_cast<size_t>(stride) * rows, 0);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < width; ++i) {
            const int pick = random.in(0, 5);
            glyph.bytes[static_cast<size_t>(j) * stride + i] =
                static_cast<uint8_t>(pick == 0   ? 0
                                     : pick == 1 ? 255
                                                 : random.next());
        }
    }
    glyph.view = GlyphCoverage{glyph.bytes.data(), width, rows, stride};
    return glyph;
}

using raster::detail::KernelChoice;

// Restores the processor's own choice when a test ends.
class KernelScope {
  public:
    ~KernelScope() { raster::detail::setKernelChoice(saved_); }

  private:
    KernelChoice saved_ = raster::detail::kernelChoice();
};

TEST(GlyphSpans, EveryKernelMatchesThePlainTwinOnRandomCases) {
    KernelScope scope;
    for (KernelChoice kernel : raster::detail::kAllKernelChoices) {
        if (!raster::detail::setKernelChoice(kernel)) continue;
        SCOPED_TRACE(raster::detail::kernelName(kernel));
        Random random(0x5eed + static_cast<int>(kernel));
        for (int round = 0; round < 3000; ++round) {
            const int width = random.in(1, 37), height = random.in(1, 23);
            auto fast = Surface::create(width, height);
            auto plain = Surface::create(width, height);
            for (size_t b = 0; b < fast->byteSize(); ++b)
                fast->bytes()[b] = static_cast<uint8_t>(random.next());
            std::memcpy(plain->bytes(), fast->bytes(), fast->byteSize());
            const TestGlyph glyph = randomGlyph(random);
            DrawState state;
            state.target = fast.get();
            state.clip = {random.in(0, width), random.in(0, height), random.in(0, width),
                          random.in(0, height)};
            // Mostly near the target, sometimes far beyond the int range.
            int64_t left = random.in(-45, width + 5), top = random.in(-15, height + 5);
            if (random.in(0, 40) == 0) left += (random.in(0, 1) ? 1 : -1) * (int64_t{1} << 40);
            const auto colour = static_cast<uint16_t>(random.next());
            drawGlyph(state, glyph.view, left, top, colour);
            state.target = plain.get();
            drawGlyphPlain(state, glyph.view, left, top, colour);
            // Whole buffers, row padding included: nothing may be written outside.
            ASSERT_EQ(std::memcmp(fast->bytes(), plain->bytes(), fast->byteSize()), 0)
                << "round " << round << ": glyph " << glyph.view.width << "x" << glyph.view.rows
                << " at " << left << "," << top << " on " << width << "x" << height << ", clip "
                << state.clip.left << "," << state.clip.top << "-" << state.clip.right << ","
                << state.clip.bottom;
        }
    }
}

// Every coverage level over every destination of a few colours, through each kernel: the
// lanes must round exactly as the word-wide blend does.
TEST(GlyphSpans, EveryKernelBlendsEachLevelLikeTheFormula) {
    KernelScope scope;
    const uint16_t sources[] = {0xFFFF, 0x0000, 0xF800, 0x07E0, 0x001F, 0x1234, 0xA5A5};
    for (KernelChoice kernel : raster::detail::kAllKernelChoices) {
        if (!raster::detail::setKernelChoice(kernel)) continue;
        SCOPED_TRACE(raster::detail::kernelName(kernel));
        std::vector<uint8_t> levels(static_cast<size_t>(glyphStride(256)), 0);
        for (int v = 0; v < 256; ++v) levels[static_cast<size_t>(v)] = static_cast<uint8_t>(v);
        const GlyphCoverage row{levels.data(), 256, 1, glyphStride(256)};
        auto surface = Surface::create(256, 1);
        DrawState state;
        state.target = surface.get();
        state.clip = {0, 0, 256, 1};
        for (uint16_t source : sources) {
            for (uint32_t d = 0; d < 65536; d += 97) {
                for (int i = 0; i < 256; ++i) surface->row(0)[i] = static_cast<uint16_t>(d);
                drawGlyph(state, row, 0, 0, source);
                for (int v = 0; v < 256; ++v)
                    ASSERT_EQ(surface->row(0)[v],
                              glyphBlend(source, static_cast<uint16_t>(d), static_cast<uint8_t>(v)))
                        << "source " << source << " destination " << d << " coverage " << v;
            }
        }
    }
}

}  // namespace
