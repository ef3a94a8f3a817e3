// Draws the icon: a rounded tile, a five-pointed star and a small highlight.
#include "platform/sdl/WindowIcon.h"

#include <algorithm>
#include <cmath>

#include "common/Colour.h"
#include "raster/Raster.h"

std::unique_ptr<Surface> drawWindowIcon(int size) {
    size = std::max(size, 8);
    auto icon = Surface::create(size, size);
    if (!icon) return icon;
    DrawState state;
    state.target = icon.get();
    state.clip = {0, 0, size, size};
    raster::clear(state, packColour(0, 0, 0));
    const int radius = size / 6;
    const uint16_t tile = packColour(24, 32, 88);
    raster::fillRect(state, radius, 0, size - radius, size, tile);
    raster::fillRect(state, 0, radius, size, size - radius, tile);
    for (const int cx : {radius, size - 1 - radius})
        for (const int cy : {radius, size - 1 - radius})
            raster::fillCircle(state, cx, cy, radius, tile);

    // The star: ten points alternating between the outer and the inner radius.
    Point points[10];
    const double centre = (size - 1) / 2.0;
    const double outer = size * 0.42;
    const double inner = outer * 0.4;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? outer : inner;
        points[i] = {static_cast<int>(std::lround(centre + r * std::cos(angle))),
                     static_cast<int>(std::lround(centre + 0.06 * size + r * std::sin(angle)))};
    }
    // A concave outline: fill the centre pentagon and each of the five tips on their own.
    const uint16_t star = packColour(255, 214, 64);
    const Point pentagon[5] = {points[1], points[3], points[5], points[7], points[9]};
    raster::fillPolygon(state, pentagon, 5, star);
    for (int i = 0; i < 10; i += 2) {
        const Point tip[3] = {points[(i + 9) % 10], points[i], points[i + 1]};
        raster::fillPolygon(state, tip, 3, star);
    }
    raster::fillCircle(state, size * 3 / 4, size / 4, std::max(1, size / 20),
                       packColour(230, 240, 255));
    return icon;
}
