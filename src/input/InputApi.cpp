// Script functions of input and control: the polled input state, the logical keys,
// the clock, the frame count, quitting and the console.
#include "binding/LuaArgs.h"
#include "binding/ScriptContext.h"
#include "binding/ScriptEntries.h"
#include "common/Clock.h"
#include "common/DebugLog.h"
#include "input/InputState.h"

namespace {
// Answers Lua calls from the InputState that the script context points to, fetched anew on each
// call, so that pointer must be set before a script runs. Each entry pushes one value and returns
// 1, the count of results Lua takes from the stack.
InputState& input() {
    return *scriptContext().input;
}

int pushKey(lua_State* L, int16_t code) {
    lua_pushnumber(L, code);
    return 1;
}
}  // namespace

int api::keyleft(lua_State* L) {
    return pushKey(L, input().keys().left);
}
int api::keyright(lua_State* L) {
    return pushKey(L, input().keys().right);
}
int api::keydown(lua_State* L) {
    return pushKey(L, input().keys().down);
}
int api::keyup(lua_State* L) {
    return pushKey(L, input().keys().up);
}
// The fire functions start at action[1]: with the default list they give 32, 17 and 16, while 13
// in action[0] is passed over.
int api::keyfire1(lua_State* L) {
    return pushKey(L, input().keys().action[1]);
}
int api::keyfire2(lua_State* L) {
    return pushKey(L, input().keys().action[2]);
}
int api::keyfire3(lua_State* L) {
    return pushKey(L, input().keys().action[3]);
}

int api::numkeypress(lua_State* L) {
    const int32_t code = argInt(L, 1);
    // A button pressed and then held through three frame ends gives 4; a code outside 0 to 254
    // gives 0.
    lua_pushnumber(L, input().presses(code));
    return 1;
}

int api::mousedown(lua_State* L) {
    lua_pushnumber(L, input().stylusDownFrames());
    return 1;
}

int api::mousex(lua_State* L) {
    lua_pushnumber(L, input().stylusX());
    return 1;
}

int api::mousey(lua_State* L) {
    lua_pushnumber(L, input().stylusY());
    return 1;
}

int api::mousein(lua_State* L) {
    const int32_t left = argInt(L, 1), top = argInt(L, 2), right = argInt(L, 3),
                  bottom = argInt(L, 4);
    const int32_t x = input().stylusX(), y = input().stylusY();
    // All four edges belong to the rectangle, so 10 to 20 spans 11 positions. A lifted stylus is
    // compared as (-1, -1), which no rectangle starting at 0 or above contains.
    lua_pushboolean(L, left <= x && x <= right && top <= y && y <= bottom);
    return 1;
}

int api::getnumiterations(lua_State* L) {
    lua_pushnumber(L, input().frameCount());
    return 1;
}

int api::quit(lua_State* L) {
    // This only sets a flag, so the calling script carries on after it.
    input().requestQuit();
    lua_pushboolean(L, 1);
    return 1;
}

int api::debug(lua_State* L) {
    lua_pushboolean(L, 1);
    return 1;
}

int api::clock(lua_State* L) {
    lua_pushnumber(L, millisecondClock());
    return 1;
}

int api::addconsole(lua_State* L) {
    // The text is one line, never a format.
    if (const ArgText text = argText(L, 1)) DebugLog::instance().addLine(0, "%s", text.c_str());
    lua_pushboolean(L, 1);
    return 1;
}
