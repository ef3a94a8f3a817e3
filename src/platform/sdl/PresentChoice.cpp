// Guessing, before a window is made, whether SDL's renderer could use a GPU: from the
// environment and the GPU device nodes the system has.
#include "platform/sdl/PresentChoice.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {
bool setAndNotOff(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::strcmp(value, "0") != 0 && strcasecmp(value, "false") != 0;
}

// A DRM device (card or render node) or the proprietary driver's control device.
bool gpuDevicePresent() {
    if (access("/dev/nvidiactl", F_OK) == 0) return true;
    DIR* folder = opendir("/dev/dri");
    if (!folder) return false;
    bool found = false;
    while (const dirent* entry = readdir(folder)) {
        if (std::strncmp(entry->d_name, "card", 4) == 0 ||
            std::strncmp(entry->d_name, "renderD", 7) == 0) {
            found = true;
            break;
        }
    }
    closedir(folder);
    return found;
}
}  // namespace

bool rendererSurelyOnProcessor() {
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    if (driver && strcasecmp(driver, "software") == 0) return true;
    if (setAndNotOff("LIBGL_ALWAYS_SOFTWARE")) return true;
    return !gpuDevicePresent();
}
