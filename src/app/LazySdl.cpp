// The resolver behind the generated SDL stubs of the runtime executable: loads SDL on
// the first SDL call of the run and fills every stub's slot. A headless run that never
// calls SDL then never maps SDL nor the many libraries it depends on.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <mutex>

#include "common/UserMessage.h"

extern "C" {
extern void* zemSdlSlots[];
extern const char* const zemSdlNames[];
extern const size_t zemSdlCount;
void* zemSdlResolve(size_t index);
}

namespace {
const char* const kSdlLibrary = "libSDL2-2.0.so.0";

// Loads SDL and finds every function the runtime calls; without them the runtime
// cannot go on, as if the library had been missing at start.
void loadSdl() {
    void* library = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        tellUser("cannot load %s: %s", kSdlLibrary, dlerror());
        _exit(255);
    }
    for (size_t i = 0; i < zemSdlCount; ++i) {
        void* function = dlsym(library, zemSdlNames[i]);
        if (!function) {
            tellUser("%s has no %s", kSdlLibrary, zemSdlNames[i]);
            _exit(255);
        }
        __atomic_store_n(&zemSdlSlots[i], function, __ATOMIC_RELEASE);
    }
}
}  // namespace

void* zemSdlResolve(size_t index) {
    static std::once_flag loaded;
    std::call_once(loaded, loadSdl);
    return __atomic_load_n(&zemSdlSlots[index], __ATOMIC_ACQUIRE);
}
