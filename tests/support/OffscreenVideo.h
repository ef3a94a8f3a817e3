// SDL's offscreen video driver for window tests: real windows, resizing and fullscreen
// with no display. Drawing goes through SDL's software renderer, and the system's EGL
// library is kept out (the driver would load it, and it keeps allocations past its
// unload, which the leak checker reports).
#pragma once

#include <cstdlib>

inline void useOffscreenVideo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so", 1);
}
