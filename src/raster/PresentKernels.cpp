// The plain present kernel, every pixel on its own (the twin the vector ones are held
// to), and the choice of the table from the blit kernels' choice.
#include "raster/PresentKernels.h"

#include "raster/RasterKernels.h"

namespace raster::detail {
namespace {

void plainWidenRow(uint32_t* destination, const uint16_t* source, int count, int repeat) {
    for (int x = 0; x < count; ++x) {
        const uint32_t wide = widenPixel(source[x]);
        for (int r = 0; r < repeat; ++r) *destination++ = wide;
    }
}

constexpr PresentKernels kPlain = {&plainWidenRow};

}  // namespace

const PresentKernels* referencePresentKernels() {
    return &kPlain;
}

// The blit kernels' choice is one this processor runs, so its table here runs too.
const PresentKernels& presentKernels() {
    switch (kernelChoice()) {
#if defined(__SSE2__)
        case KernelChoice::kSse2:
            return *sse2PresentKernels();
#endif
#if defined(ZEM_WIDE_KERNELS)
        case KernelChoice::kAvx2:
        case KernelChoice::kAvx512:
            return *avx2PresentKernels();
#endif
        default:
            return kPlain;
    }
}

}  // namespace raster::detail
