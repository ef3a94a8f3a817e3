// Polygon outline (closed chain of lines) and polygon fill (row spans between the first
// and last edge crossing, see polygonRowSpan), visiting only rows of the draw area.
#include <algorithm>

#include "raster/Raster.h"
#include "raster/RasterDetail.h"
#include "raster/RasterGeometry.h"

namespace raster {

using namespace detail;

// Lines from each point to the next, then the closing line between the first and the
// last point; a single point is the one pixel of that closing line.
void polygon(const DrawState& state, const Point* points, int count, uint16_t colour) {
    if (!points || count <= 0) return;
    for (int i = 0; i + 1 < count; ++i) {
        line(state, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, colour);
    }
    line(state, points[0].x, points[0].y, points[count - 1].x, points[count - 1].y, colour);
}

void fillPolygon(const DrawState& state, const Point* points, int count, uint16_t colour) {
    if (!points || count <= 0) return;
    if (count == 1) {
        pixel(state, points[0].x, points[0].y, colour);
        return;
    }
    if (count == 2) {
        line(state, points[0].x, points[0].y, points[1].x, points[1].y, colour);
        return;
    }
    Rect area;
    if (!drawArea(state, area)) return;
    const Ink ink = inkOf(state);
    int top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    const int y0 = std::max(top, area.top), y1 = std::min(bottom, area.bottom);
    for (int y = y0; y < y1; ++y) {
        int64_t from = 0, to = 0;
        if (polygonRowSpan(points, count, y, from, to))
            hrun(state, ink, area, from, y, to - from, colour);
    }
}

}  // namespace raster
