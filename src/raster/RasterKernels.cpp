// Choosing the blit kernel table: once, on first use, the best table this build has
// and this processor runs, unless the ZEM_KERNEL environment variable names another.
#include "raster/RasterKernels.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "common/UserMessage.h"

namespace raster::detail {
namespace {

bool processorRuns(KernelChoice choice) {
    switch (choice) {
        case KernelChoice::kReference:
            return true;
#if defined(__x86_64__) || defined(__i386__)
        case KernelChoice::kSse2:
            return __builtin_cpu_supports("sse2");
        case KernelChoice::kAvx2:
            return __builtin_cpu_supports("avx2");
        case KernelChoice::kAvx512:
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vl");
#else
        // Elsewhere only what the compiler was told the target has is built at all.
        case KernelChoice::kSse2:
            return true;
        default:
            return false;
#endif
    }
    return false;
}

// The table of a runnable choice, null where the build has none (the build compiles
// the wider kernels, and defines ZEM_WIDE_KERNELS, only for x86). A table's getter is
// only called once the processor is known to run it: it was compiled for that
// processor.
const Kernels* tableOf(KernelChoice choice) {
    switch (choice) {
        case KernelChoice::kReference:
            return referenceKernels();
#if defined(__SSE2__)
        case KernelChoice::kSse2:
            return sse2Kernels();
#endif
#if defined(ZEM_WIDE_KERNELS)
        case KernelChoice::kAvx2:
            return avx2Kernels();
        case KernelChoice::kAvx512:
            return avx512Kernels();
#endif
        default:
            return nullptr;
    }
}

KernelChoice best() {
    KernelChoice chosen = KernelChoice::kReference;
    for (KernelChoice choice : kAllKernelChoices) {
        if (kernelRunnable(choice)) chosen = choice;
    }
    return chosen;
}

KernelChoice initialChoice() {
    const char* asked = std::getenv("ZEM_KERNEL");
    if (!asked || !*asked) return best();
    for (KernelChoice choice : kAllKernelChoices) {
        if (std::strcmp(asked, kernelName(choice)) != 0) continue;
        if (kernelRunnable(choice)) return choice;
        tellUser("ZEM_KERNEL=%s cannot run on this processor; using %s", asked, kernelName(best()));
        return best();
    }
    tellUser("ZEM_KERNEL=%s is none of reference, sse2, avx2, avx512; using %s", asked,
             kernelName(best()));
    return best();
}

struct Active {
    std::atomic<KernelChoice> choice;
    std::atomic<const Kernels*> table;
    Active() : choice(initialChoice()), table(tableOf(choice.load())) {}
};

Active& active() {
    static Active instance;
    return instance;
}

}  // namespace

const Kernels& kernels() {
    return *active().table.load(std::memory_order_relaxed);
}

KernelChoice kernelChoice() {
    return active().choice.load(std::memory_order_relaxed);
}

const char* kernelName(KernelChoice choice) {
    switch (choice) {
        case KernelChoice::kReference:
            return "reference";
        case KernelChoice::kSse2:
            return "sse2";
        case KernelChoice::kAvx2:
            return "avx2";
        case KernelChoice::kAvx512:
            return "avx512";
    }
    return "reference";
}

bool kernelRunnable(KernelChoice choice) {
    return processorRuns(choice) && tableOf(choice) != nullptr;
}

bool setKernelChoice(KernelChoice choice) {
    if (!kernelRunnable(choice)) return false;
    active().choice.store(choice, std::memory_order_relaxed);
    active().table.store(tableOf(choice), std::memory_order_relaxed);
    return true;
}

}  // namespace raster::detail
