// The kept pictures of turned images: drawn again and again at other places, clips and
// blendings, and after every kind of change to the image (a pixel, its colour key,
// drawing on it, a new image in its place), a rotation draws what the plain reference
// draws.
#include <gtest/gtest.h>

#include <functional>

#include "raster/Raster.h"
#include "raster/RasterGrid.h"
#include "raster/RasterReference.h"
#include "raster/RasterRotation.h"

namespace {

class RasterRotationCache : public ::testing::Test {
  protected:
    void SetUp() override { raster::detail::clearRotatedPictures(); }
    void TearDown() override { raster::detail::clearRotatedPictures(); }

    // One rotation through the core and through the reference, on equal targets.
    ::testing::AssertionResult drawsLikeTheReference(const Surface& image, int cx, int cy,
                                                     float angle, uint8_t alpha = 255,
                                                     Rect clip = Rect{0, 0, 40, 30}) {
        auto target = randomSurface(random_, 40, 30, false);
        auto expected = copyOf(*target);
        DrawState state = stateOn(*target);
        state.alpha = alpha;
        state.clip = clip;
        DrawState plain = state;
        plain.target = expected.get();
        raster::blitRotated(state, cx, cy, angle, image);
        raster::reference::blitRotated(plain, cx, cy, angle, image);
        return samePixels(*target, *expected);
    }

    Random random_{99};
};

TEST_F(RasterRotationCache, RedrawsMatchTheReference) {
    auto image = randomSurface(random_, 13, 9, true);
    raster::detail::Rotation rotation;
    ASSERT_TRUE(raster::detail::rotationFor(0.5f, 13, 9, rotation));
    ASSERT_NE(raster::detail::rotatedPicture(*image, rotation), nullptr) << "the image is kept";
    for (int i = 0; i < 200; ++i) {
        // Few angles, so that most draws reuse a picture.
        const float angle = static_cast<float>(random_.in(0, 5) * 37) * 0.017453292f;
        const int l = random_.in(0, 40), t = random_.in(0, 30);
        const Rect clip = random_.in(0, 1) ? Rect{0, 0, 40, 30}
                                           : Rect{l, t, random_.in(l, 40), random_.in(t, 30)};
        const uint8_t alpha = static_cast<uint8_t>(random_.in(0, 1) ? 255 : random_.in(0, 255));
        ASSERT_TRUE(drawsLikeTheReference(*image, random_.in(-10, 50), random_.in(-10, 40), angle,
                                          alpha, clip))
            << "draw " << i;
    }
}

TEST_F(RasterRotationCache, NeverDrawsAnOldPicture) {
    auto image = randomSurface(random_, 12, 7, true);
    const std::function<void()> changes[] = {
        [&] { image->row(3)[5] ^= 0x0841; },
        [&] { image->row(6)[11] ^= 0x8000; },
        [&] { image->colourKey = image->row(0)[0] ^ 1; },
        [&] { image->colourKey = image->row(2)[2]; },
        [&] { raster::fillRect(stateOn(*image), 2, 1, 9, 4, 0x1234); },
        [&] {
            // A new image, most likely at the same address.
            image.reset();
            image = randomSurface(random_, 12, 7, true);
        },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(::testing::Message() << "change " << i);
        ASSERT_TRUE(drawsLikeTheReference(*image, 20, 15, 0.7f));
        changes[i]();
        EXPECT_TRUE(drawsLikeTheReference(*image, 20, 15, 0.7f));
    }
}

}  // namespace
