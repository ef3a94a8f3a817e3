// Pictures widened to 32-bit window pixels and scaled: every present kernel this machine
// runs, forced in turn, against the per-pixel twin on a table of picture and target sizes
// (whole scales 1 to 7 and wider, sizes around a register's width, scales below 1×,
// unequal axes), and the colour spread itself at its ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "raster/PresentKernels.h"
#include "raster/RasterGrid.h"
#include "raster/RasterKernels.h"
#include "raster/WidePicture.h"

namespace {
using raster::detail::KernelChoice;

struct Size {
    int width;
    int height;
};

// The target with a guard pixel on each side of every row and a guard row below, so that
// a kernel writing past its rectangle is seen.
struct GuardedImage {
    static constexpr uint32_t kGuard = 0x12345678;
    GuardedImage(int width, int height)
        : stride(width + 2), pixels(static_cast<size_t>(stride) * (height + 1), kGuard) {
        image = {pixels.data() + 1, stride, width, height};
    }
    bool guardsIntact() const {
        for (int y = 0; y <= image.height; ++y) {
            const uint32_t* row = pixels.data() + static_cast<ptrdiff_t>(y) * stride;
            if (row[0] != kGuard || row[stride - 1] != kGuard) return false;
            if (y == image.height)
                for (int x = 0; x < stride; ++x)
                    if (row[x] != kGuard) return false;
        }
        return true;
    }
    ptrdiff_t stride;
    std::vector<uint32_t> pixels;
    WideImage image;
};

class EachPresentKernel : public ::testing::TestWithParam<KernelChoice> {
  protected:
    void SetUp() override {
        if (!raster::detail::setKernelChoice(GetParam()))
            GTEST_SKIP() << raster::detail::kernelName(GetParam()) << " does not run here";
    }
    void TearDown() override { raster::detail::setKernelChoice(saved_); }

  private:
    KernelChoice saved_ = raster::detail::kernelChoice();
};

TEST_P(EachPresentKernel, ScalesLikeThePlainTwin) {
    const Size pictures[] = {{1, 1}, {7, 3}, {8, 2}, {15, 4}, {16, 5}, {17, 3}, {33, 9}, {240, 3}};
    Random random(24);
    for (const Size& p : pictures) {
        auto picture = Surface::create(p.width, p.height);
        ASSERT_NE(picture, nullptr);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) picture->row(y)[x] = random.colour();
        std::vector<Size> targets;
        for (int scale = 1; scale <= 7; ++scale)
            targets.push_back({p.width * scale, p.height * scale});
        targets.push_back({p.width * 9, p.height * 9});
        targets.push_back({p.width * 16, p.height * 2});
        targets.push_back({std::max(1, p.width * 2 / 3), std::max(1, p.height * 2 / 3)});
        targets.push_back({std::max(1, p.width / 3), std::max(1, p.height / 2)});
        targets.push_back({p.width + 1, p.height * 3 + 1});
        for (const Size& t : targets) {
            SCOPED_TRACE(std::to_string(p.width) + "x" + std::to_string(p.height) + " to " +
                         std::to_string(t.width) + "x" + std::to_string(t.height));
            GuardedImage fast(t.width, t.height), plain(t.width, t.height);
            drawWidePicture(*picture, fast.image);
            drawWidePictureReference(*picture, plain.image);
            EXPECT_TRUE(fast.guardsIntact());
            const auto differs =
                std::mismatch(fast.pixels.begin(), fast.pixels.end(), plain.pixels.begin());
            EXPECT_TRUE(differs.first == fast.pixels.end())
                << "first difference at element " << (differs.first - fast.pixels.begin());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Present, EachPresentKernel,
                         ::testing::ValuesIn(raster::detail::kAllKernelChoices),
                         [](const auto& info) { return raster::detail::kernelName(info.param); });

TEST(WidePicture, ChannelsSpreadFromBlackToFullAndStayOpaque) {
    using raster::detail::widenPixel;
    EXPECT_EQ(widenPixel(0x0000), 0xFF000000u);
    EXPECT_EQ(widenPixel(0xF800), 0xFFFF0000u);
    EXPECT_EQ(widenPixel(0x001F), 0xFF0000FFu);
    // Green's top is 254, as the renderer's upload makes it.
    EXPECT_EQ(widenPixel(0x07E0), 0xFF00FE00u);
    for (uint32_t c = 0; c < 0x10000; ++c) {
        const uint32_t wide = widenPixel(static_cast<uint16_t>(c));
        // Each channel's top bits are the narrow channel's.
        ASSERT_EQ((wide >> 19) & 31, c >> 11) << c;
        ASSERT_EQ((wide >> 10) & 63, (c >> 5) & 63) << c;
        ASSERT_EQ((wide >> 3) & 31, c & 31) << c;
    }
}

TEST(WidePicture, SamplesAtPixelCentres) {
    // Down from 7 to 3 pixels takes the middle of each third; up by 3 repeats each pixel.
    EXPECT_EQ(sampledPixel(0, 3, 7), 1);
    EXPECT_EQ(sampledPixel(1, 3, 7), 3);
    EXPECT_EQ(sampledPixel(2, 3, 7), 5);
    for (int x = 0; x < 21; ++x) EXPECT_EQ(sampledPixel(x, 21, 7), x / 3);
}
}  // namespace
