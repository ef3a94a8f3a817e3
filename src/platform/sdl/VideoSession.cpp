// Starting SDL's video once for a windowed run; the window's own start and stop nest
// inside it, so the window system is connected to only once.
#include "platform/sdl/VideoSession.h"

#include <SDL.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>

namespace {
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Starts the video. With no window system named in the environment, the probing of the
// drivers would print the window-system libraries' own complaints, which say nothing
// our one line does not: stderr is muted for that moment. Windows always has its window
// system.
bool startVideo() {
#ifdef _WIN32
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
#else
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const int saved = dup(STDERR_FILENO);
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && quiet >= 0) dup2(quiet, STDERR_FILENO);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (saved >= 0 && quiet >= 0) dup2(saved, STDERR_FILENO);
    if (quiet >= 0) close(quiet);
    if (saved >= 0) close(saved);
    return started;
#endif
}
}  // namespace

VideoSession::VideoSession() {
    if (isSet("SDL_VIDEODRIVER")) return;  // The window reports a driver that does not work.
    started_ = startVideo();
    const char* driver = started_ ? SDL_GetCurrentVideoDriver() : nullptr;
    noDisplay_ =
        !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

VideoSession::~VideoSession() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
