// The AVX2 present kernel: sixteen pixels read, eight written a register, spread across
// the whole register by lane permutes. This file alone is compiled for AVX2; its table is
// used only where the processor has it.
#include "raster/PresentKernels.h"

#if defined(__AVX2__) && (defined(__x86_64__) || defined(__i386__))
#include "raster/PresentKernelBody.h"

namespace raster::detail {
namespace {

struct PresentAvx2 {
    typedef uint16_t H __attribute__((vector_size(32)));
    typedef uint32_t W __attribute__((vector_size(32)));
};

}  // namespace

const PresentKernels* avx2PresentKernels() {
    return &PresentBody<PresentAvx2>::kTable;
}

}  // namespace raster::detail

#endif
