// The entry of every script function, named after the function and defined in its
// subsystem's binding file (named beside each group). The function table lists them in
// registration order; an entry that is declared here but defined nowhere fails the link.
#pragma once

#include <lua.hpp>

namespace api {
// input/InputApi.cpp
int keyleft(lua_State* L);
// The int an entry returns tells Lua how many values on top of the stack are its results; anything
// below them is discarded.
int keyright(lua_State* L);
int keydown(lua_State* L);
int keyup(lua_State* L);
int keyfire1(lua_State* L);
int keyfire2(lua_State* L);
int keyfire3(lua_State* L);
int numkeypress(lua_State* L);
int mousedown(lua_State* L);
int mousex(lua_State* L);
int mousey(lua_State* L);
int mousein(lua_State* L);
int getnumiterations(lua_State* L);
int quit(lua_State* L);
// Lua's standard debug library uses this same global name. One global holds one value, so if both
// are installed the later one hides the other.
int debug(lua_State* L);
// Inside this namespace the name hides the C library's function, which then needs `::clock`. Time
// comes from the active Clock as 32-bit milliseconds, wrapping after about 49.7 days. Under
// VirtualClock it stands still until something waits, so a script loop that only polls it sees no
// time pass.
int clock(lua_State* L);
int addconsole(lua_State* L);

// script/IncludeApi.cpp
int include(lua_State* L);

// audio/SoundApi.cpp
int destroysound(lua_State* L);
int destroymusic(lua_State* L);
int loadsound(lua_State* L);
int loadmusic(lua_State* L);
// ScriptContext::soundSystem may be null during a run without sound output, so an audio entry that
// uses it has to test it first.
int playsound(lua_State* L);
int playmusic(lua_State* L);
int pausesound(lua_State* L);
int resumesound(lua_State* L);
int pausemusic(lua_State* L);
int resumemusic(lua_State* L);
int stopmusic(lua_State* L);
int stopsound(lua_State* L);
int musicvolume(lua_State* L);
int soundvolume(lua_State* L);
int stopallsounds(lua_State* L);
int stopallmusics(lua_State* L);

// graphics/DrawingApi.cpp
int rect(lua_State* L);
int fillrect(lua_State* L);
int blending(lua_State* L);
int circle(lua_State* L);
int fillcircle(lua_State* L);
int line(lua_State* L);
int point(lua_State* L);
int getcolor(lua_State* L);
int clipping(lua_State* L);
int poly(lua_State* L);
int fillpoly(lua_State* L);

// graphics/ImageDrawingApi.cpp
int drawimage(lua_State* L);
int drawrotatestretchimage(lua_State* L);
int drawstretchimage(lua_State* L);
int drawrotateimage(lua_State* L);

// graphics/ImageApi.cpp
int clear(lua_State* L);
int screenwidth(lua_State* L);
int screenheight(lua_State* L);
int destroyimage(lua_State* L);
int loadimage(lua_State* L);
int imagewidth(lua_State* L);
int imageheight(lua_State* L);
int createimage(lua_State* L);
int colormask(lua_State* L);
int rendertarget(lua_State* L);
int imagecolor(lua_State* L);

// text/PrintApi.cpp
int print(lua_State* L);

// storage/ConfigApi.cpp
int openconfig(lua_State* L);
int closeconfig(lua_State* L);
int writeconfignumber(lua_State* L);
int writeconfigstring(lua_State* L);
int readconfigstring(lua_State* L);
int readconfignumber(lua_State* L);

// grid/GridApi.cpp
int creategrid(lua_State* L);
int gridcell(lua_State* L);
int drawgrid(lua_State* L);
int gridworldx(lua_State* L);
int gridworldy(lua_State* L);
int destroygrid(lua_State* L);
int fillgrid(lua_State* L);

// text/FontApi.cpp
int loadfont(lua_State* L);
int setfont(lua_State* L);
int drawtext(lua_State* L);
int destroyfont(lua_State* L);
int textwidth(lua_State* L);

// text/GfxFontApi.cpp
int loadgfxfont(lua_State* L);
int drawgfxtext(lua_State* L);
int destroygfxfont(lua_State* L);

// storage/ResourceApi.cpp
int openres(lua_State* L);
// A finaliser run by any Lua allocation may call closeres or openres, so a pointer into the text
// must not be kept across a Lua call. pushCopyOf handles this by asking its source again after
// allocating.
int getres(lua_State* L);
int getresline(lua_State* L);
int closeres(lua_State* L);

// storage/UserFileApi.cpp
int openfile(lua_State* L);
int writefile(lua_State* L);
int readfile(lua_State* L);
// Can run from a script's finaliser in the middle of another entry, so a file looked up before a
// Lua allocation may be gone after it.
int closefile(lua_State* L);
int fileexists(lua_State* L);
int deletefile(lua_State* L);
}  // namespace api
