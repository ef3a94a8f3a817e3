// Writes the runtime's icon (the one the window shows) as a PNG for the desktop entry:
// zemicon OUT.png SIZE. Used by the build, not installed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/WindowIcon.h"
#include "raster/PngWriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zemicon OUT.png SIZE\n");
        return 2;
    }
    const auto icon = drawWindowIcon(std::atoi(argv[2]));
    if (!icon || !writePng(argv[1], *icon)) {
        std::fprintf(stderr, "zemicon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
