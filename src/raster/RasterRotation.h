// Rotated blits in two steps shared by the direct path and the rotation cache: the
// kernel job that samples a turned image onto a destination rectangle, and the cache
// of turned keyed pictures (RasterRotationCache.cpp).
#pragma once

#include <cstdint>

#include "raster/RasterGeometry.h"
#include "raster/RasterKernels.h"
#include "raster/Surface.h"

namespace raster::detail {

// The job for `width` x `height` destination pixels starting at `destination`, whose
// top-left pixel lies (dx, dy) from the turn's centre.
Rotated rotatedJob(const Rotation& rotation, const Surface& image, uint16_t* destination,
                   ptrdiff_t destinationStride, int64_t dx, int64_t dy, int width, int height);

// Runs a rotation job on the kernels that can address the image.
void runRotated(const Rotated& job, int32_t key, int alpha, const Surface& image);

// The picture a rotation of `image` draws around a centre: 2r x 2r pixels (r the
// rotation's radius), the centre at (r, r), carrying the image's colour key where no
// sample falls. Drawn as a keyed blit with its top-left at (cx - r, cy - r) it writes
// exactly what the rotation writes. Pictures are kept, within a byte budget, for the
// images and turns last drawn; each use compares the image's pixels and key with
// those the picture was made from, so a changed image is never drawn from an old
// picture. Null for an image without a key or too large to keep. Main thread only.
const Surface* rotatedPicture(const Surface& image, const Rotation& rotation);

// Forgets every kept picture.
void clearRotatedPictures();
// Whether rotations keep and use pictures (they do unless told otherwise); off, every
// rotation samples the image directly. For tests and benchmarks of the direct path.
void keepRotatedPictures(bool keep);
bool keepsRotatedPictures();

}  // namespace raster::detail
