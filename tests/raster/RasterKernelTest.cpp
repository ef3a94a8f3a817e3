// Every blit kernel table this machine runs, forced in turn, against the plain
// per-pixel reference: blits, fills, stretches and rotations on random cases wide
// enough for whole registers and their row ends (every blend alpha, keyed and unkeyed
// images, clips, odd widths and starts at any pixel), plus the kernel switch itself.
#include <gtest/gtest.h>

#include <sstream>

#include "raster/Raster.h"
#include "raster/RasterGrid.h"
#include "raster/RasterKernels.h"
#include "raster/RasterReference.h"
#include "raster/RasterRotation.h"

namespace {

using raster::detail::KernelChoice;

class EachKernel : public ::testing::TestWithParam<KernelChoice> {
  protected:
    // Rotations sample directly: kept pictures would draw most of them as plain blits.
    void SetUp() override {
        if (!raster::detail::setKernelChoice(GetParam())) {
            GTEST_SKIP() << raster::detail::kernelName(GetParam()) << " does not run here";
        }
        raster::detail::keepRotatedPictures(false);
    }
    void TearDown() override {
        raster::detail::setKernelChoice(saved_);
        raster::detail::keepRotatedPictures(true);
    }

  private:
    KernelChoice saved_ = raster::detail::kernelChoice();
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.left << "," << r.top << "," << r.right << "," << r.bottom;
}

TEST_P(EachKernel, MatchesThePlainReference) {
    namespace ref = raster::reference;
    Random random(77 + static_cast<int>(GetParam()));
    for (int i = 0; i < 4000; ++i) {
        auto target = randomSurface(random, random.in(1, 90), random.in(1, 24), false);
        auto image =
            randomSurface(random, random.in(1, 70), random.in(1, 40), random.in(0, 3) != 0);
        const int width = target->width, height = target->height;
        DrawState state = stateOn(*target);
        // Every alpha in turn, and opaque drawing as often as all blends together.
        state.alpha = static_cast<uint8_t>(i % 2 == 0 ? 255 : (i / 2) % 256);
        if (random.in(0, 2) == 0) {
            const int l = random.in(0, width), t = random.in(0, height);
            state.clip = Rect{l, t, random.in(l, width), random.in(t, height)};
        }
        auto expected = copyOf(*target);
        DrawState plain = state;
        plain.target = expected.get();
        std::ostringstream what;
        what << "case " << i << ", " << width << "x" << height << " target, " << image->width << "x"
             << image->height << " image, key " << image->colourKey << ", alpha "
             << int{state.alpha} << ", clip " << state.clip << ": ";
        const int x = random.in(-40, 100), y = random.in(-30, 30);
        const Rect from{random.in(-5, 20), random.in(-5, 10), random.in(0, 80), random.in(0, 45)};
        const uint16_t colour = random.colour();
        switch (random.in(0, 4)) {
            case 0:
            case 1:
                what << "blit at " << x << "," << y << " from " << from;
                raster::blit(state, x, y, *image, from);
                ref::blit(plain, x, y, *image, from);
                break;
            case 2: {
                const Rect to{x, y, x + random.in(-2, 100), y + random.in(-2, 40)};
                what << "fillRect " << to;
                raster::fillRect(state, to.left, to.top, to.right, to.bottom, colour);
                ref::fillRect(plain, to.left, to.top, to.right, to.bottom, colour);
                break;
            }
            case 3: {
                const Rect to{x, y, x + random.in(-2, 120), y + random.in(-2, 40)};
                what << "blitStretched to " << to << " from " << from;
                raster::blitStretched(state, to, *image, from);
                ref::blitStretched(plain, to, *image, from);
                break;
            }
            default: {
                const float angle = static_cast<float>(random.in(-7000, 7000)) / 1000.0f;
                what << "blitRotated at " << x << "," << y << " angle " << angle;
                raster::blitRotated(state, x, y, angle, *image);
                ref::blitRotated(plain, x, y, angle, *image);
                break;
            }
        }
        ASSERT_TRUE(samePixels(*target, *expected)) << what.str();
    }
}

// Rotation at the angles where samples land exactly on pixel edges (quarter and eighth
// turns), with images of odd and even widths (rows with and without padding) sampled
// out to their last row and column.
TEST_P(EachKernel, RotationAtExactAnglesAndImageEdges) {
    namespace ref = raster::reference;
    Random random(4242);
    const float angles[] = {0.0f, 1.5707964f, 3.1415927f, 4.712389f, 0.7853982f, -2.3561945f};
    for (const float angle : angles) {
        for (const int side : {1, 2, 15, 16, 17, 33, 64}) {
            SCOPED_TRACE(::testing::Message() << "angle " << angle << ", side " << side);
            auto image = randomSurface(random, side, side + 1, side % 2 == 0);
            auto target = randomSurface(random, 100, 100, false);
            auto expected = copyOf(*target);
            DrawState state = stateOn(*target);
            state.alpha = static_cast<uint8_t>(side % 3 == 0 ? 128 : 255);
            DrawState plain = state;
            plain.target = expected.get();
            raster::blitRotated(state, 50, 49, angle, *image);
            ref::blitRotated(plain, 50, 49, angle, *image);
            EXPECT_TRUE(samePixels(*target, *expected));
        }
    }
}

// An image that is its own render target, drawn onto itself a few pixels sideways (less
// than a register reads ahead): each row lands as it was before the draw, as if drawn
// from a copy, keyed or not, opaque or blended.
TEST_P(EachKernel, ImageDrawnOntoItselfSidewaysLandsAsItWas) {
    namespace ref = raster::reference;
    Random random(909);
    for (const int shift : {-17, -3, -1, 1, 2, 5, 9, 15, 16, 17}) {
        for (const uint8_t alpha : {uint8_t{255}, uint8_t{128}}) {
            for (const bool keyed : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "shift " << shift << ", alpha " << int{alpha}
                                                  << (keyed ? ", keyed" : ""));
                auto image = randomSurface(random, 61, 5, keyed);
                auto expected = copyOf(*image);
                const auto before = copyOf(*image);
                DrawState state = stateOn(*image);
                state.alpha = alpha;
                DrawState plain = state;
                plain.target = expected.get();
                const Rect whole{0, 0, image->width, image->height};
                raster::blit(state, shift, 0, *image, whole);
                ref::blit(plain, shift, 0, *before, whole);
                EXPECT_TRUE(samePixels(*image, *expected));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, EachKernel,
                         ::testing::ValuesIn(raster::detail::kAllKernelChoices),
                         [](const ::testing::TestParamInfo<KernelChoice>& info) {
                             return std::string(raster::detail::kernelName(info.param));
                         });

TEST(KernelSwitch, ForcesRunnableChoicesOnly) {
    namespace detail = raster::detail;
    const KernelChoice saved = detail::kernelChoice();
    // The plain kernels run everywhere; what the machine has was chosen at start.
    EXPECT_TRUE(detail::kernelRunnable(KernelChoice::kReference));
    for (const KernelChoice choice : detail::kAllKernelChoices) {
        SCOPED_TRACE(detail::kernelName(choice));
        if (detail::kernelRunnable(choice)) {
            EXPECT_TRUE(detail::setKernelChoice(choice));
            EXPECT_EQ(detail::kernelChoice(), choice);
        } else {
            const KernelChoice before = detail::kernelChoice();
            EXPECT_FALSE(detail::setKernelChoice(choice));
            EXPECT_EQ(detail::kernelChoice(), before);
        }
    }
    detail::setKernelChoice(saved);
}

}  // namespace
