// Script functions of input and control: the polled input state, the logical keys,
// the clock, the frame count, quitting and the console.
#include "common/Clock.h"
#include "common/DebugLog.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunction.h"
#include "script/ScriptHost.h"

namespace {
ScriptHost& host() {
    // The pointer is dereferenced unchecked, so a host must be current whenever one of these
    // functions runs.
    return *ScriptHost::current();
}

// Shared ending of the key functions; the returned 1 tells Lua how many results were pushed.
int pushKey(lua_State* L, int16_t code) {
    lua_pushnumber(L, code);
    return 1;
}

int keyleft(lua_State* L) {
    return pushKey(L, host().keyList->left);
}
int keyright(lua_State* L) {
    return pushKey(L, host().keyList->right);
}
int keydown(lua_State* L) {
    return pushKey(L, host().keyList->down);
}
int keyup(lua_State* L) {
    return pushKey(L, host().keyList->up);
}
int keyfire1(lua_State* L) {
    // The fire keys index the action array by their own number, so element 0 is not reachable from
    // here.
    return pushKey(L, host().keyList->action[1]);
}
int keyfire2(lua_State* L) {
    return pushKey(L, host().keyList->action[2]);
}
int keyfire3(lua_State* L) {
    return pushKey(L, host().keyList->action[3]);
}

int numkeypress(lua_State* L) {
    const int32_t code = argInt(L, 1);
    // The range is tested before the cast, since a negative code would turn into a huge index.
    // Codes such as -1 or 255 read no counter and give 0.
    const uint16_t count =
        code >= 0 && code <= 254 ? host().buttonCounters[static_cast<size_t>(code)] : 0;
    lua_pushnumber(L, count);
    return 1;
}

int mousedown(lua_State* L) {
    // The result is a number, and Lua counts 0 as true, so a script must compare it with 0.
    lua_pushnumber(L, host().stylusDownCounter);
    return 1;
}

int mousex(lua_State* L) {
    lua_pushnumber(L, host().stylusX);
    return 1;
}

int mousey(lua_State* L) {
    lua_pushnumber(L, host().stylusY);
    return 1;
}

int mousein(lua_State* L) {
    const int32_t left = argInt(L, 1), top = argInt(L, 2), right = argInt(L, 3),
                  bottom = argInt(L, 4);
    const ScriptHost& h = host();
    // All four edges belong to the rectangle: left 10 and right 20 accept both 10 and 20. Swapped
    // edges, such as left 20 and right 10, match nothing.
    lua_pushboolean(
        L, left <= h.stylusX && h.stylusX <= right && top <= h.stylusY && h.stylusY <= bottom);
    return 1;
}

int getnumiterations(lua_State* L) {
    lua_pushnumber(L, host().frameCount);
    return 1;
}

int quit(lua_State* L) {
    // This only raises the flag; the call returns true and the calling script carries on.
    host().quitFlag = true;
    lua_pushboolean(L, 1);
    return 1;
}

int debug(lua_State* L) {
    lua_pushboolean(L, 1);
    return 1;
}

int clock(lua_State* L) {
    lua_pushnumber(L, millisecondClock());
    return 1;
}

// When argument 1 yields no text, no line is added, but the answer is still true.
int addconsole(lua_State* L) {
    // The text is one line, never a format.
    if (const ArgText text = argText(L, 1)) DebugLog::instance().addLine(0, "%s", text.c_str());
    lua_pushboolean(L, 1);
    return 1;
}

constexpr ScriptFunction kFunctions[] = {
    {"keyleft", keyleft},
    {"keyright", keyright},
    {"keydown", keydown},
    {"keyup", keyup},
    {"keyfire1", keyfire1},
    {"keyfire2", keyfire2},
    {"keyfire3", keyfire3},
    {"numkeypress", numkeypress},
    {"mousedown", mousedown},
    {"mousex", mousex},
    {"mousey", mousey},
    {"mousein", mousein},
    {"getnumiterations", getnumiterations},
    {"quit", quit},
    {"debug", debug},
    {"clock", clock},
    {"addconsole", addconsole},
};
}  // namespace

std::span<const ScriptFunction> inputFunctions() {
    // The array has static storage, so the returned span stays valid after the call.
    return kFunctions;
}
