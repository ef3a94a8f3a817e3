// The runtime's own icon, drawn with the raster core: a yellow star on a night-blue
// tile. The window shows it, and the install step writes it as the desktop icon.
#pragma once

#include <memory>

#include "raster/Surface.h"

// The icon at `size` × `size` pixels (size at least 8); null when memory runs out.
std::unique_ptr<Surface> drawWindowIcon(int size);
