// The SSE2 present kernel: eight pixels read, four written a register. Built wherever
// SSE2 is the baseline (x86-64, and WebAssembly SIMD through its SSE headers).
#include "raster/PresentKernels.h"

#if defined(__SSE2__)
#include "raster/PresentKernelBody.h"

namespace raster::detail {
namespace {

struct PresentSse2 {
    typedef uint16_t H __attribute__((vector_size(16)));
    typedef uint32_t W __attribute__((vector_size(16)));
};

}  // namespace

const PresentKernels* sse2PresentKernels() {
    return &PresentBody<PresentSse2>::kTable;
}

}  // namespace raster::detail

#endif
