// The resolver behind the generated stubs of the runtime executable: the first call of
// a function of a lazily loaded library (SDL, FreeType, libxmp, libsoxr, libsndfile,
// libvorbisfile, libogg, libpng, liblzo2) loads that library and fills the slots of all
// its functions. A headless run then maps only what it uses: an empty game maps none.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "common/UserMessage.h"

extern "C" {
extern void* zemLazySlots[];
extern const char* const zemLazyNames[];
extern const uint64_t zemLazyOwners[];
extern const char* const zemLazyLibraries[];
extern const uint64_t zemLazyCount;
extern const uint64_t zemLazyLibraryCount;
void* zemLazyResolve(uint64_t index);
}

namespace {
constexpr size_t kMaxLibraries = 16;

// Without its library the runtime cannot go on, as if it had been missing at start.
[[noreturn]] void cannotLoad(const char* library, const char* why) {
    tellUser("cannot load %s: %s", library, why);
    _exit(255);
}

// A stub can only stand for a function: a variable of that name would be read as code.
bool isFunction(void* address) {
    Dl_info info;
    void* entry = nullptr;
    if (!dladdr1(address, &info, &entry, RTLD_DL_SYMENT) || !entry)
        return true;  // No symbol table entry to check against.
    const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
    const int type = ELF64_ST_TYPE(symbol->st_info);
    return type == STT_FUNC || type == STT_GNU_IFUNC;
}

// Descriptors kept for loading libraries: a game may hold every other descriptor (it
// can open sockets until none is left), and a library that cannot be opened ends the
// run. Loading opens one file at a time, so a few spares are enough.
class SpareDescriptors {
  public:
    SpareDescriptors() { take(); }
    // Frees the spares for a moment, while `load` runs, and takes them again.
    template <class Load>
    auto whileFree(Load&& load) {
        give();
        auto result = load();
        take();
        return result;
    }

  private:
    static constexpr int kCount = 4;
    void take() {
        for (int& fd : fds_)
            if (fd < 0) fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    void give() {
        for (int& fd : fds_) {
            if (fd >= 0) close(fd);
            fd = -1;
        }
    }
    int fds_[kCount] = {-1, -1, -1, -1};
};

SpareDescriptors& spareDescriptors() {
    static SpareDescriptors spares;
    return spares;
}
// Taken at start, before a game can use the descriptors up.
[[maybe_unused]] SpareDescriptors& gSparesAtStart = spareDescriptors();

void loadLibrary(uint64_t library) {
    const char* name = zemLazyLibraries[library];
    void* handle =
        spareDescriptors().whileFree([name] { return dlopen(name, RTLD_NOW | RTLD_LOCAL); });
    if (!handle) cannotLoad(name, dlerror());
    for (uint64_t i = 0; i < zemLazyCount; ++i) {
        if (zemLazyOwners[i] != library) continue;
        void* function = dlsym(handle, zemLazyNames[i]);
        if (!function || !isFunction(function)) cannotLoad(name, zemLazyNames[i]);
        __atomic_store_n(&zemLazySlots[i], function, __ATOMIC_RELEASE);
    }
}
}  // namespace

void* zemLazyResolve(uint64_t index) {
    static std::once_flag loaded[kMaxLibraries];
    const uint64_t library = zemLazyOwners[index];
    if (library >= kMaxLibraries || library >= zemLazyLibraryCount)
        cannotLoad("a library", zemLazyNames[index]);
    std::call_once(loaded[library], loadLibrary, library);
    return __atomic_load_n(&zemLazySlots[index], __ATOMIC_ACQUIRE);
}
