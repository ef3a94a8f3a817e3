// ALSA's error handler replaced through the dynamic loader, so the runtime neither
// links the library nor needs its headers: SDL loads the same library by the same name.
// The browser build has no ALSA.
#include "platform/sdl/AlsaQuiet.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

namespace {
// The shape of ALSA's error handler (snd_lib_error_handler_t).
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void dropAlsaError(const char*, int, const char*, int, const char*, ...) {}

bool installQuietHandler() {
    // Kept loaded for the rest of the run: the handler setting lives in the library.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return false;
    auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(dropAlsaError);
    return set != nullptr;
}
}  // namespace

void quietAlsaErrors() {
    static const bool installed = installQuietHandler();
    (void)installed;
}
#else
void quietAlsaErrors() {}
#endif
