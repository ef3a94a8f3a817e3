// Script functions that draw a loaded image onto the render target: unchanged,
// stretched, rotated, and stretched into a work image then rotated. All of them honour
// the clip rectangle and blending and leave out pixels equal to the image's colour key.
#include <cstdint>

#include "binding/LuaArgs.h"
#include "binding/ScriptEntries.h"
#include "graphics/ScriptDrawing.h"
#include "raster/Raster.h"

namespace {
Rect argRect(lua_State* L, int first) {
    return {argInt(L, first), argInt(L, first + 1), argInt(L, first + 2), argInt(L, first + 3)};
}

// With three arguments the whole image, with seven the source rectangle in arguments
// 4-7 (cut to the image, the destination moving with it); any other count draws
// nothing and still answers true.
bool drawImage(int index, int argc, int x, int y, Rect from) {
    const Surface* image = drawableImage(index);
    if (!image) return false;
    if (argc == 3) from = Rect{0, 0, image->width, image->height};
    return withDrawing([&](const DrawState& s) {
        if (argc == 3 || argc == 7) raster::blit(s, x, y, *image, from);
    });
}

// A destination given right to left or bottom to top draws nothing.
bool drawStretchImage(int index, Rect from, Rect to) {
    const Surface* image = drawableImage(index);
    if (!image) return false;
    return withDrawing([&](const DrawState& s) {
        if (!to.empty()) raster::blitStretched(s, to, *image, from);
    });
}

bool drawRotateImage(int index, int x, int y, int degrees) {
    const Surface* image = drawableImage(index);
    if (!image) return false;
    return withDrawing(
        [&](const DrawState& s) { raster::blitRotated(s, x, y, angleRadians(degrees), *image); });
}

// Stretches `from` of the source onto the whole work image (cleared to the source's
// colour key first, which the work image takes as well), then draws the work image
// rotated. The render-target switches leave the caller's target with its whole clip.
bool drawRotateStretchImage(int sourceIndex, int workIndex, int x, int y, int degrees, Rect from) {
    Surface* source = drawableImage(sourceIndex);
    if (!source) return false;
    Surface* work = drawableImage(workIndex);
    if (!work) return false;
    Display* screen = frameScreen();
    if (!screen) return false;
    Surface* previous = screen->setRenderTarget(work);
    if (source->colourKey >= 0) {
        raster::clear(screen->state(), static_cast<uint16_t>(source->colourKey));
        work->colourKey = source->colourKey;
    }
    raster::blitStretched(screen->state(), Rect{0, 0, work->width, work->height}, *source, from);
    screen->setRenderTarget(previous);
    raster::blitRotated(screen->state(), x, y, angleRadians(degrees), *work);
    return true;
}
}  // namespace

int api::drawimage(lua_State* L) {
    // The source rectangle is read only when the call gave one.
    const int argc = argCount(L);
    const Rect from = argc == 7 ? argRect(L, 4) : Rect{};
    const bool result = drawImage(argInt(L, 1), argc, argInt(L, 2), argInt(L, 3), from);
    lua_pushboolean(L, result);
    return 1;
}

int api::drawstretchimage(lua_State* L) {
    lua_pushboolean(L, drawStretchImage(argInt(L, 1), argRect(L, 2), argRect(L, 6)));
    return 1;
}

int api::drawrotateimage(lua_State* L) {
    lua_pushboolean(L, drawRotateImage(argInt(L, 1), argInt(L, 2), argInt(L, 3), argInt(L, 4)));
    return 1;
}

int api::drawrotatestretchimage(lua_State* L) {
    const bool result = drawRotateStretchImage(argInt(L, 1), argInt(L, 2), argInt(L, 3),
                                               argInt(L, 4), argInt(L, 5), argRect(L, 6));
    lua_pushboolean(L, result);
    return 1;
}
