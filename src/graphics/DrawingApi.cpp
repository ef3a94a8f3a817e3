// Script functions of the drawing primitives: points, lines, rectangles, circles and
// polygons on the render target, colour packing, and the blending and clip rectangle
// that all later drawing honours. None of them logs anything.
#include <memory>
#include <new>

#include "binding/LuaArgs.h"
#include "binding/ScriptContext.h"
#include "binding/ScriptEntries.h"
#include "graphics/ScriptDrawing.h"
#include "graphics/ScriptScreen.h"
#include "raster/Raster.h"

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
}  // namespace

// A point is held back by the clip rectangle only when that is not empty; with an
// empty one, the render target alone bounds it. (Everything else draws nothing then.)
int api::point(lua_State* L) {
    const int x = argInt(L, 1), y = argInt(L, 2);
    const uint16_t colour = argColour(L, 3);
    Display* screen = frameScreen();
    if (screen) {
        DrawState state = screen->state();
        if (state.clip.empty()) state.clip = Rect{0, 0, state.target->width, state.target->height};
        raster::pixel(state, x, y, colour);
    }
    return pushResult(L, screen != nullptr);
}

int api::line(lua_State* L) {
    const Corners p = argCorners(L, 1);
    const uint16_t colour = argColour(L, 5);
    return pushResult(
        L, withDrawing([&](const DrawState& s) { raster::line(s, p.a, p.b, p.c, p.d, colour); }));
}

int api::rect(lua_State* L) {
    const Corners r = argCorners(L, 1);
    const uint16_t colour = argColour(L, 5);
    return pushResult(
        L, withDrawing([&](const DrawState& s) { raster::rect(s, r.a, r.b, r.c, r.d, colour); }));
}

int api::fillrect(lua_State* L) {
    const Corners r = argCorners(L, 1);
    const uint16_t colour = argColour(L, 5);
    return pushResult(L, withDrawing([&](const DrawState& s) {
                          raster::fillRect(s, r.a, r.b, r.c, r.d, colour);
                      }));
}

int api::circle(lua_State* L) {
    const int x = argInt(L, 1), y = argInt(L, 2), radius = argInt(L, 3);
    const uint16_t colour = argColour(L, 4);
    return pushResult(
        L, withDrawing([&](const DrawState& s) { raster::circle(s, x, y, radius, colour); }));
}

int api::fillcircle(lua_State* L) {
    const int x = argInt(L, 1), y = argInt(L, 2), radius = argInt(L, 3);
    const uint16_t colour = argColour(L, 4);
    return pushResult(
        L, withDrawing([&](const DrawState& s) { raster::fillCircle(s, x, y, radius, colour); }));
}

int api::poly(lua_State* L) {
    return pushResult(L, drawPolygon(L, false));
}
int api::fillpoly(lua_State* L) {
    return pushResult(L, drawPolygon(L, true));
}

int api::getcolor(lua_State* L) {
    lua_pushnumber(L, argColour(L, 1));
    return 1;
}

// Without arguments the value scripts see; with an alpha its low 8 bits become both that
// value and the display's blending, so the two never disagree. Outside a frame there is
// no display to set, and nothing changes.
int api::blending(lua_State* L) {
    ScriptScreen& script = *scriptContext().screen;
    if (argCount(L) == 0) {
        lua_pushnumber(L, script.blendingAlpha);
        return 1;
    }
    const uint8_t alpha = static_cast<uint8_t>(argUnsigned(L, 1) & 0xFF);
    Display* screen = frameScreen();
    if (screen) {
        script.blendingAlpha = alpha;
        screen->setBlending(alpha);
    }
    return pushResult(L, screen != nullptr);
}

// Without arguments the four numbers of the clip rectangle (false outside a frame);
// with them the clip becomes their intersection with the render target.
int api::clipping(lua_State* L) {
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
