// Script functions of the drawing primitives: points, lines, rectangles, circles and
// polygons on the render target, colour packing, and the blending and clip rectangle
// that all later drawing honours. None of them logs anything.
#include <memory>
#include <new>

#include "framework/Raster.h"
#include "graphics/ScriptDrawing.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunction.h"
#include "script/ScriptHost.h"

namespace {
// Four integers from `first` on: left, top, right, bottom (or x1, y1, x2, y2).
struct Corners {
    int a, b, c, d;
};

Corners argCorners(lua_State* L, int first) {
    return {argInt(L, first), argInt(L, first + 1), argInt(L, first + 2), argInt(L, first + 3)};
}

int pushResult(lua_State* L, bool result) {
    lua_pushboolean(L, result);
    return 1;
}

int l_point(lua_State* L) {
    const int x = argInt(L, 1), y = argInt(L, 2);
    const uint16_t colour = argColour(L, 3);
    return pushResult(L, withDrawing([&](const DrawState& s) { raster::pixel(s, x, y, colour); }));
}

int l_line(lua_State* L) {
    const Corners p = argCorners(L, 1);
    const uint16_t colour = argColour(L, 5);
    return pushResult(
        L, withDrawing([&](const DrawState& s) { raster::line(s, p.a, p.b, p.c, p.d, colour); }));
}

int l_rect(lua_State* L) {
    const Corners r = argCorners(L, 1);
    const uint16_t colour = argColour(L, 5);
    return pushResult(
        L, withDrawing([&](const DrawState& s) { raster::rect(s, r.a, r.b, r.c, r.d, colour); }));
}

int l_fillrect(lua_State* L) {
    const Corners r = argCorners(L, 1);
    const uint16_t colour = argColour(L, 5);
    return pushResult(L, withDrawing([&](const DrawState& s) {
                          raster::fillRect(s, r.a, r.b, r.c, r.d, colour);
                      }));
}

int l_circle(lua_State* L) {
    const int x = argInt(L, 1), y = argInt(L, 2), radius = argInt(L, 3);
    const uint16_t colour = argColour(L, 4);
    return pushResult(
        L, withDrawing([&](const DrawState& s) { raster::circle(s, x, y, radius, colour); }));
}

int l_fillcircle(lua_State* L) {
    const int x = argInt(L, 1), y = argInt(L, 2), radius = argInt(L, 3);
    const uint16_t colour = argColour(L, 4);
    return pushResult(
        L, withDrawing([&](const DrawState& s) { raster::fillCircle(s, x, y, radius, colour); }));
}

// The outline or fill of the points that follow the three colour numbers. No point
// draws nothing; for the fill one point is a pixel and two are a line. The argument
// readers used while the point array lives never raise.
bool drawPolygon(lua_State* L, bool filled) {
    const int count = (argCount(L) - 3) / 2;
    const uint16_t colour = argColour(L, 1);
    return withDrawing([&](const DrawState& s) {
        if (count <= 0) return;
        std::unique_ptr<Point[]> points(new (std::nothrow) Point[static_cast<size_t>(count)]);
        if (!points) return;
        for (int i = 0; i < count; ++i)
            points[static_cast<size_t>(i)] = {argInt(L, 4 + 2 * i), argInt(L, 5 + 2 * i)};
        if (!filled)
            raster::polygon(s, points.get(), count, colour);
        else if (count == 1)
            raster::pixel(s, points[0].x, points[0].y, colour);
        else if (count == 2)
            raster::line(s, points[0].x, points[0].y, points[1].x, points[1].y, colour);
        else
            raster::fillPolygon(s, points.get(), count, colour);
    });
}

int l_poly(lua_State* L) {
    return pushResult(L, drawPolygon(L, false));
}
int l_fillpoly(lua_State* L) {
    return pushResult(L, drawPolygon(L, true));
}

int l_getcolor(lua_State* L) {
    lua_pushnumber(L, argColour(L, 1));
    return 1;
}

// Without arguments the value scripts see; with an alpha its low 8 bits become both that
// value and the display's blending, so the two never disagree. Outside a frame there is
// no display to set, and nothing changes.
int l_blending(lua_State* L) {
    ScriptHost& host = *ScriptHost::current();
    if (argCount(L) == 0) {
        lua_pushnumber(L, host.blendingAlpha);
        return 1;
    }
    const uint8_t alpha = static_cast<uint8_t>(argUnsigned(L, 1) & 0xFF);
    Display* screen = frameScreen();
    if (screen) {
        host.blendingAlpha = alpha;
        screen->setBlending(alpha);
    }
    return pushResult(L, screen != nullptr);
}

// Without arguments the four numbers of the clip rectangle (false outside a frame);
// with them the clip becomes their intersection with the render target.
int l_clipping(lua_State* L) {
    Display* screen = frameScreen();
    if (argCount(L) == 0) {
        if (!screen) return pushResult(L, false);
        const Rect clip = screen->clip();
        lua_pushnumber(L, clip.left);
        lua_pushnumber(L, clip.top);
        lua_pushnumber(L, clip.right);
        lua_pushnumber(L, clip.bottom);
        return 4;
    }
    const Corners r = argCorners(L, 1);
    if (screen) screen->setClip(Rect{r.a, r.b, r.c, r.d});
    return pushResult(L, screen != nullptr);
}

constexpr ScriptFunction kFunctions[] = {
    {"rect", l_rect},     {"fillrect", l_fillrect},     {"blending", l_blending},
    {"circle", l_circle}, {"fillcircle", l_fillcircle}, {"line", l_line},
    {"point", l_point},   {"getcolor", l_getcolor},     {"clipping", l_clipping},
    {"poly", l_poly},     {"fillpoly", l_fillpoly},
};
}  // namespace

std::span<const ScriptFunction> drawingFunctions() {
    return kFunctions;
}
