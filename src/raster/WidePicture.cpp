// Widening and scaling a picture into a 32-bit window image: whole scales through the
// present kernels, other sizes sampled column by column.
#include "raster/WidePicture.h"

#include <cstring>

#include "raster/PresentKernels.h"

using raster::detail::widenPixel;

namespace {
// One row of the target from source row `source`.
void drawRow(const uint16_t* source, int sourceWidth, uint32_t* out, int width) {
    if (width % sourceWidth == 0) {
        raster::detail::presentKernels().widenRow(out, source, sourceWidth, width / sourceWidth);
        return;
    }
    for (int x = 0; x < width; ++x)
        out[x] = widenPixel(source[sampledPixel(x, width, sourceWidth)]);
}
}  // namespace

void drawWidePicture(const Surface& picture, const WideImage& target) {
    if (picture.width <= 0 || picture.height <= 0 || target.width <= 0 || target.height <= 0)
        return;
    int shownRow = -1;
    for (int y = 0; y < target.height; ++y) {
        uint32_t* out = target.pixels + y * target.stride;
        const int row = sampledPixel(y, target.height, picture.height);
        if (row == shownRow) {
            std::memcpy(out, out - target.stride, sizeof(uint32_t) * target.width);
            continue;
        }
        drawRow(picture.row(row), picture.width, out, target.width);
        shownRow = row;
    }
}

void drawWidePictureReference(const Surface& picture, const WideImage& target) {
    if (picture.width <= 0 || picture.height <= 0) return;
    for (int y = 0; y < target.height; ++y) {
        const uint16_t* source = picture.row(sampledPixel(y, target.height, picture.height));
        for (int x = 0; x < target.width; ++x)
            target.pixels[y * target.stride + x] =
                widenPixel(source[sampledPixel(x, target.width, picture.width)]);
    }
}
