// Script functions of the image table: load, create, inspect, colour-key and free
// images, choose the render target, clear it, and report the screen size. The image
// module does the work.
#include "binding/LuaArgs.h"
#include "binding/LuaResults.h"
#include "binding/ScriptContext.h"
#include "binding/ScriptEntries.h"
#include "graphics/Images.h"
#include "graphics/ScriptDrawing.h"
#include "graphics/ScriptScreen.h"
#include "raster/Raster.h"

namespace {
Images& images() {
    return *scriptContext().images;
}

// With exactly `minimumArgs` arguments the slot is the lowest free one; otherwise the
// first argument names it and the others shift by one.
SlotChoice chooseSlot(lua_State* L, int minimumArgs) {
    if (argCount(L) == minimumArgs) return {images().automaticIndex(), 1};
    return {argInt(L, 1), 2};
}
}  // namespace

// The Lua entries: read the arguments, call the C++ side, push the result.

int api::loadimage(lua_State* L) {
    // The name is read before a free slot is chosen: turning a number into text can run
    // a finaliser that takes slots itself.
    const ArgText name = argText(L, argCount(L) == 1 ? 1 : 2);
    const SlotChoice slot = chooseSlot(L, 1);
    pushIndexOrFalse(L, images().load(slot.index, name.data));
    return 1;
}

int api::createimage(lua_State* L) {
    const SlotChoice slot = chooseSlot(L, 2);
    const int width = argInt(L, slot.firstArg);
    const int height = argInt(L, slot.firstArg + 1);
    pushIndexOrFalse(L, images().create(slot.index, width, height));
    return 1;
}

int api::destroyimage(lua_State* L) {
    lua_pushboolean(L, images().destroy(argInt(L, 1)));
    return 1;
}

int api::imagewidth(lua_State* L) {
    lua_pushnumber(L, images().width(argInt(L, 1)));
    return 1;
}

int api::imageheight(lua_State* L) {
    lua_pushnumber(L, images().height(argInt(L, 1)));
    return 1;
}

int api::imagecolor(lua_State* L) {
    const bool write = argCount(L) != 3;
    const Images::Pixel answer =
        images().pixel(argInt(L, 1), argInt(L, 2), argInt(L, 3), write, argColour(L, 4));
    if (!answer.done)
        lua_pushnumber(L, 0);
    else if (write)
        lua_pushboolean(L, 1);
    else
        lua_pushnumber(L, answer.value);
    return 1;
}

int api::colormask(lua_State* L) {
    lua_pushboolean(L, images().colorMask(argInt(L, 1), argColour(L, 2)));
    return 1;
}

int api::rendertarget(lua_State* L) {
    lua_pushboolean(L, images().renderTarget(argCount(L) == 0, argInt(L, 1)));
    return 1;
}

int api::clear(lua_State* L) {
    const uint16_t colour = argColour(L, 1);
    Display* screen = frameScreen();
    if (screen) raster::clear(screen->state(), colour);
    lua_pushboolean(L, screen != nullptr);
    return 1;
}

int api::screenwidth(lua_State* L) {
    lua_pushnumber(L, scriptContext().screen->width());
    return 1;
}

int api::screenheight(lua_State* L) {
    lua_pushnumber(L, scriptContext().screen->height());
    return 1;
}
