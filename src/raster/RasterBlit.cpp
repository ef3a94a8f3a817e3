// Plain, stretched and rotated blits with colour key, cut to both surfaces and handed
// to the blit kernels: a plain blit and a rotation in one kernel call each, a stretch
// one row of gathered samples at a time. Nothing outside either surface is ever read
// or written.
#include <algorithm>
#include <cmath>
#include <vector>

#include "raster/Raster.h"
#include "raster/RasterDetail.h"
#include "raster/RasterGeometry.h"
#include "raster/RasterRotation.h"

namespace raster {

using namespace detail;

namespace {

// Samples are gathered into a small buffer on the stack, a chunk of a row at a time.
constexpr int64_t kChunk = 256;

bool usable(const Surface& image) {
    return image.memory && image.width > 0 && image.height > 0;
}

// The smallest j with a + b j >= low, for b > 0: estimated in floating point (cheaper
// than an integer division) and settled exactly.
int64_t firstAtLeast(int64_t a, int64_t b, int64_t low) {
    int64_t j =
        static_cast<int64_t>(std::ceil(static_cast<double>(low - a) / static_cast<double>(b)));
    while (a + b * (j - 1) >= low) --j;
    while (a + b * j < low) ++j;
    return j;
}

// The range of j in [0, count) where low <= a + b j <= high, as [first, end).
void linearRange(int64_t a, int64_t b, int64_t low, int64_t high, int64_t count, int64_t& first,
                 int64_t& end) {
    first = 0;
    end = count;
    if (b == 0) {
        if (a < low || a > high) end = 0;
        return;
    }
    if (b > 0) {
        first = std::max<int64_t>(first, firstAtLeast(a, b, low));
        end = std::min<int64_t>(end, firstAtLeast(a, b, high + 1));
    } else {
        // Mirrored: -a + (-b) j runs upward.
        first = std::max<int64_t>(first, firstAtLeast(-a, -b, -high));
        end = std::min<int64_t>(end, firstAtLeast(-a, -b, 1 - low));
    }
    if (end < first) end = first;
}

// An image drawn onto itself: rows go top first, and each source row is read whole
// before any pixel of its destination row is written, so a row shifted sideways lands
// as it was, whatever width the kernels read ahead.
void copyOntoItself(const Ink& ink, Block block, int32_t key) {
    std::vector<uint16_t> row(static_cast<size_t>(block.width));
    for (int i = 0; i < block.height; ++i) {
        std::copy_n(block.source + i * block.sourceStride, block.width, row.data());
        Block one = block;
        one.destination = block.destination + i * block.destinationStride;
        one.source = row.data();
        one.height = 1;
        copyBlock(ink, one, key);
    }
}

}  // namespace

void blit(const DrawState& state, int x, int y, const Surface& image, Rect from) {
    ImageBlitter(state, image).blit(x, y, from);
}

ImageBlitter::ImageBlitter(const DrawState& state, const Surface& image)
    : state_(state), image_(image), drawable_(usable(image) && drawArea(state, area_)) {}

void ImageBlitter::blit(int x, int y, Rect from) const {
    if (!drawable_) return;
    const Surface& image = image_;
    const Rect& area = area_;
    // Cut the source rectangle to the image, moving the destination with it.
    int64_t sl = from.left, st = from.top;
    const int64_t sr = std::min(from.right, image.width), sb = std::min(from.bottom, image.height);
    int64_t dl = x, dt = y;
    if (sl < 0) {
        dl -= sl;
        sl = 0;
    }
    if (st < 0) {
        dt -= st;
        st = 0;
    }
    if (sl >= sr || st >= sb) return;
    // Then the destination to the draw area, moving the source with it.
    int64_t dr = dl + (sr - sl), db = dt + (sb - st);
    if (dl < area.left) {
        sl += area.left - dl;
        dl = area.left;
    }
    if (dt < area.top) {
        st += area.top - dt;
        dt = area.top;
    }
    dr = std::min<int64_t>(dr, area.right);
    db = std::min<int64_t>(db, area.bottom);
    if (dl >= dr || dt >= db) return;
    Block block;
    block.destination = state_.target->row(static_cast<int>(dt)) + dl;
    block.destinationStride = state_.target->stride / 2;
    block.source = image.row(static_cast<int>(st)) + sl;
    block.sourceStride = image.stride / 2;
    block.width = static_cast<int>(dr - dl);
    block.height = static_cast<int>(db - dt);
    if (state_.target->memory.get() == image.memory.get()) {
        copyOntoItself(inkOf(state_), block, image.colourKey);
        return;
    }
    copyBlock(inkOf(state_), block, image.colourKey);
}

void blitStretched(const DrawState& state, Rect to, const Surface& image, Rect from) {
    if (to.right <= to.left || to.bottom <= to.top) return;
    Rect area;
    if (!usable(image) || !drawArea(state, area)) return;
    const int64_t s = stretchStep(from.left, from.right, to.left, to.right);
    const int64_t t = stretchStep(from.top, from.bottom, to.top, to.bottom);
    const int64_t x0 = std::max(to.left, area.left), x1 = std::min(to.right, area.right);
    const int64_t y0 = std::max(to.top, area.top), y1 = std::min(to.bottom, area.bottom);
    if (x0 >= x1 || y0 >= y1) return;

    // Source column, in 1/2048 pixel, of destination column x0 + j: a + b j (the same
    // sum as stretchSample, kept unshifted so that it can be stepped).
    const int64_t a = int64_t{from.left} * 2048 + s * (2 * (x0 - to.left) + 1), b = 2 * s;
    int64_t first, end;
    linearRange(a, b, 0, int64_t{image.width} * 2048 - 1, x1 - x0, first, end);
    if (first >= end) return;

    const Ink ink = inkOf(state);
    uint16_t samples[kChunk];
    for (int64_t y = y0; y < y1; ++y) {
        const int64_t sourceRow = stretchSample(from.top, t, y - to.top);
        if (sourceRow < 0 || sourceRow >= image.height) continue;
        const uint16_t* source = image.row(static_cast<int>(sourceRow));
        uint16_t* target = state.target->row(static_cast<int>(y)) + x0;
        for (int64_t j = first; j < end; j += kChunk) {
            const int64_t count = std::min(kChunk, end - j);
            int64_t u = a + b * j;
            for (int64_t i = 0; i < count; ++i, u += b) samples[i] = source[u >> 11];
            copySpan(ink, target + j, samples, static_cast<size_t>(count), image.colourKey);
        }
    }
}

void blitRotated(const DrawState& state, int cx, int cy, float angle, const Surface& image) {
    Rect area;
    Rotation rotation;
    if (!usable(image) || !drawArea(state, area)) return;
    if (!rotationFor(angle, image.width, image.height, rotation)) return;
    const int64_t r = rotation.radius;
    const int64_t x0 = std::max<int64_t>(int64_t{cx} - r, area.left);
    const int64_t x1 = std::min<int64_t>(int64_t{cx} + r, area.right);
    const int64_t y0 = std::max<int64_t>(int64_t{cy} - r, area.top);
    const int64_t y1 = std::min<int64_t>(int64_t{cy} + r, area.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    const Ink ink = inkOf(state);

    // A kept picture of the turned image, drawn as a keyed blit, writes the same pixels.
    // Not while the image is the target: there the rotation reads pixels it has
    // already written.
    constexpr int64_t kNear = int64_t{1} << 30;
    if (ink.kind != Ink::kShade && state.target != &image && cx > -kNear && cx < kNear &&
        cy > -kNear && cy < kNear) {
        if (const Surface* picture = rotatedPicture(image, rotation)) {
            blit(state, static_cast<int>(cx - r), static_cast<int>(cy - r), *picture,
                 Rect{0, 0, picture->width, picture->height});
            return;
        }
    }

    const Rotated job = rotatedJob(rotation, image, state.target->row(static_cast<int>(y0)) + x0,
                                   state.target->stride / 2, x0 - cx, y0 - cy,
                                   static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
    const int32_t key = image.colourKey >= 0 && image.colourKey <= 0xFFFF ? image.colourKey : -1;
    if (ink.kind == Ink::kShade) {
        PixelShader* shader = ink.shader;
        eachRotatedPixel(job, key, [shader](uint16_t& d, uint16_t s) { d = shader->shade(s, d); });
        return;
    }
    runRotated(job, key, ink.kind == Ink::kCopy ? 255 : ink.alpha, image);
}

namespace detail {

// Samples of the pixel (dx + j, dy + i) from the centre, in 1/2048 pixel: stepping X by
// one moves ex by 2, so u by 2C and v by -2S; stepping Y moves ey by 2, so u by 2S and
// v by 2C.
Rotated rotatedJob(const Rotation& rotation, const Surface& image, uint16_t* destination,
                   ptrdiff_t destinationStride, int64_t dx, int64_t dy, int width, int height) {
    const int64_t ex0 = 2 * dx + 1, ey0 = 2 * dy + 1;
    Rotated job;
    job.destination = destination;
    job.destinationStride = destinationStride;
    job.image = image.memory.get();
    job.imageStride = image.stride / 2;
    job.width = width;
    job.height = height;
    job.u0 = rotationU(rotation, image.width, ex0, ey0);
    job.v0 = rotationV(rotation, image.height, ex0, ey0);
    job.uRow = 2 * rotation.s;
    job.vRow = 2 * rotation.c;
    job.du = 2 * rotation.c;
    job.dv = -2 * rotation.s;
    job.uHigh = int64_t{image.width} * 2048 - 1;
    job.vHigh = int64_t{image.height} * 2048 - 1;
    return job;
}

void runRotated(const Rotated& job, int32_t key, int alpha, const Surface& image) {
    // The vector kernels address samples in 32 bits; larger images take the plain walk.
    const bool small = image.width <= kMaxRotatedSide && image.height <= kMaxRotatedSide;
    const Kernels& table = small ? kernels() : *referenceKernels();
    table.rotate(job, key, alpha);
}

}  // namespace detail

}  // namespace raster
