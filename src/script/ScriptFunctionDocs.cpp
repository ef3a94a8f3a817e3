// Reference entries of the 92 script functions and the generator of docs/api.md.
#include "script/ScriptFunctionDocs.h"

#include <map>
#include <vector>

namespace {
constexpr const char* kInput = "Input and control";
constexpr const char* kScripts = "Scripts";
constexpr const char* kSound = "Sound and music";
constexpr const char* kDraw = "Drawing";
constexpr const char* kImages = "Images";
constexpr const char* kText = "Text";
constexpr const char* kConfig = "Settings files";
constexpr const char* kGrid = "Tile grids";
constexpr const char* kRes = "Text resources";
constexpr const char* kFiles = "User data files";

// One entry a line, so the table reads like the reference it generates.
// clang-format off
constexpr ScriptFunctionDoc kDocs[] = {
    {kInput, "keyleft", "", "number", "The key code of the left direction key (37); compare with `onbuttondown`'s code or pass to `numkeypress`."},
    {kInput, "keyright", "", "number", "The key code of the right direction key (39)."},
    {kInput, "keydown", "", "number", "The key code of the down direction key (40)."},
    {kInput, "keyup", "", "number", "The key code of the up direction key (38)."},
    {kInput, "keyfire1", "", "number", "The key code of the first fire key (32, Space)."},
    {kInput, "keyfire2", "", "number", "The key code of the second fire key (17, Ctrl)."},
    {kInput, "keyfire3", "", "number", "The key code of the third fire key (16, Shift)."},
    {kInput, "numkeypress", "code", "number", "0 while the key is up; 1 in the first frame after it went down, then 2, 3, ... (wraps after 65535). 0 for codes outside 0-254."},
    {kInput, "mousedown", "", "number", "0 while the stylus is up; 1 in the first frame after it went down, then 2, 3, ..."},
    {kInput, "mousex", "", "number", "The stylus x of the last down or move; -1 while the stylus is up."},
    {kInput, "mousey", "", "number", "The stylus y of the last down or move; -1 while the stylus is up."},
    {kInput, "mousein", "left, top, right, bottom", "boolean", "Whether the stored stylus position lies in the rectangle, bounds included."},
    {kScripts, "include", "name", "boolean", "Loads and runs `name`.zem from the archive (\".zem\" is added unless the name contains it). Names listed in `ignore_include_void` of zem.ini as ||NAME.ZEM|| are skipped with true."},
    {kInput, "getnumiterations", "", "number", "The number of script frames completed (0 during the first `onmainloop`)."},
    {kInput, "quit", "", "true", "Ends the game after this frame; `onquit` is called."},
    {kInput, "debug", "any", "true", "Does nothing."},
    {kInput, "clock", "", "number", "A millisecond clock with an arbitrary zero point; use differences."},
    {kSound, "destroysound", "index", "boolean", "Stops and frees a sound (0-499); true also for an empty slot."},
    {kSound, "destroymusic", "index", "boolean", "Stops and frees a music (0-49); true also for an empty slot."},
    {kSound, "loadsound", "[index,] name", "index or false", "Loads a RIFF WAVE sound (8/16-bit PCM or MS-ADPCM); \".wav\" is added unless the name ends in it."},
    {kSound, "loadmusic", "[index,] name", "index or false", "Loads a 31-sample MOD module; \".mod\" is added unless the name ends in it."},
    {kSound, "playsound", "index [, loop]", "boolean", "Plays on a free sound channel; with exactly two arguments a true second one (0 too) loops."},
    {kSound, "playmusic", "index [, loop]", "boolean", "Plays on a free music channel; looping as for `playsound`."},
    {kSound, "pausesound", "index", "boolean", "Pauses the channel the sound last played on."},
    {kSound, "resumesound", "index", "boolean", "Resumes the channel the sound last played on."},
    {kSound, "pausemusic", "index", "boolean", "Pauses the channel the music last played on."},
    {kSound, "resumemusic", "index", "boolean", "Resumes the channel the music last played on."},
    {kSound, "stopmusic", "index", "boolean", "Stops the channel the music last played on."},
    {kSound, "stopsound", "index", "boolean", "Stops the channel the sound last played on."},
    {kSound, "musicvolume", "index [, volume]", "number / nothing", "With one argument the volume 0-64 of the music's channel (0 without one); with two, sets it (above 64 gives 64) and returns nothing."},
    {kSound, "soundvolume", "index [, volume]", "number / nothing", "As `musicvolume`, for a sound."},
    {kSound, "stopallsounds", "", "true", "Stops every sound channel; the sounds stay loaded."},
    {kSound, "stopallmusics", "", "true", "Stops every music channel."},
    {kInput, "addconsole", "text", "true", "Writes the text as one line to the log (shown with `--log`)."},
    {kDraw, "rect", "left, top, right, bottom, r, g, b", "true (false outside a frame)", "Rectangle outline, both corners included."},
    {kDraw, "fillrect", "left, top, right, bottom, r, g, b", "true (false outside a frame)", "Filled rectangle; right and bottom excluded."},
    {kImages, "drawimage", "index, x, y [, left, top, right, bottom]", "boolean", "Draws an image, or a part of it, with its colour key, the clip rectangle and blending."},
    {kImages, "clear", "r, g, b", "true (false outside a frame)", "Fills the whole render target (ignores the clip rectangle; blending applies)."},
    {kImages, "screenwidth", "", "number", "The screen width."},
    {kImages, "screenheight", "", "number", "The screen height."},
    {kImages, "destroyimage", "index", "boolean", "Frees an image (0-1999); true also for an empty slot."},
    {kImages, "loadimage", "[index,] name", "index or false", "Loads an image entry: name.img (a name ending in .png or .jpg loads the .img that zempack made of it)."},
    {kImages, "imagewidth", "index", "number", "The image's width; 0 when not loaded."},
    {kImages, "imageheight", "index", "number", "The image's height; 0 when not loaded."},
    {kText, "print", "x, y, text, r, g, b", "true", "Draws text in the built-in 7-pixel font (upper case; lower case is shown as upper case); nothing outside a frame."},
    {kDraw, "blending", "[alpha]", "number / true", "Without arguments the blending value; with one, sets it (low 8 bits; 252-255 draw opaque)."},
    {kImages, "createimage", "[index,] width, height", "index", "Creates an image filled with the transparent colour; it can be drawn into with `rendertarget`."},
    {kImages, "colormask", "index, r, g, b", "boolean", "Sets the image's colour key: pixels of that colour are not drawn."},
    {kImages, "rendertarget", "[index]", "boolean", "Draws into an image from now on; without an argument, into the screen again. Resets the clip rectangle."},
    {kDraw, "circle", "x, y, radius, r, g, b", "true (false outside a frame)", "Circle outline."},
    {kDraw, "fillcircle", "x, y, radius, r, g, b", "true (false outside a frame)", "Filled circle."},
    {kDraw, "line", "x1, y1, x2, y2, r, g, b", "true (false outside a frame)", "Line between two points."},
    {kDraw, "point", "x, y, r, g, b", "true (false outside a frame)", "One pixel."},
    {kDraw, "getcolor", "r, g, b", "number", "The packed RGB565 value of a colour."},
    {kImages, "imagecolor", "index, x, y [, r, g, b]", "number / true", "Reads a pixel's RGB565 value, or with a colour writes it (no blending, clipping or key). 0 outside the image."},
    {kDraw, "clipping", "[left, top, right, bottom]", "4 numbers / true", "Without arguments the clip rectangle; with four, sets it (cut to the render target)."},
    {kImages, "drawrotatestretchimage", "source, work, x, y, angle, left, top, right, bottom", "boolean", "Stretches a part of `source` onto the whole `work` image, then draws `work` turned by `angle` degrees around (x, y)."},
    {kImages, "drawstretchimage", "index, sl, st, sr, sb, dl, dt, dr, db", "boolean", "Draws a source rectangle stretched onto a destination rectangle; a reversed source mirrors."},
    {kImages, "drawrotateimage", "index, x, y, angle", "boolean", "Draws an image turned counter-clockwise by whole degrees, its centre at (x, y)."},
    {kDraw, "poly", "r, g, b, x1, y1, x2, y2, ...", "true (false outside a frame)", "Closed polygon outline."},
    {kDraw, "fillpoly", "r, g, b, x1, y1, x2, y2, ...", "true (false outside a frame)", "Filled polygon (exact for convex ones)."},
    {kConfig, "openconfig", "name [, key]", "boolean", "Opens the settings file userdata/name.zemff (encoded with a key 1-255), or zem.ini itself when the name is zem.ini in any case. False for a name that user files refuse."},
    {kConfig, "closeconfig", "", "true", "Writes and closes the settings file."},
    {kConfig, "writeconfignumber", "section, key, number", "boolean", "Stores an integer (in memory until closed)."},
    {kConfig, "writeconfigstring", "section, key, text", "boolean", "Stores a text (in memory until closed)."},
    {kConfig, "readconfigstring", "section, key [, default]", "text or false", "The stored text (at most 512 characters), or the default."},
    {kConfig, "readconfignumber", "section, key [, default]", "number or false", "The stored integer (its leading digits; beyond 32 bits it saturates), or the default."},
    {kGrid, "creategrid", "[grid,] image, columns, rows, tilewidth, tileheight", "index or false", "Creates a tile map (0-9) drawn from a strip of tiles in an image; all cells empty (-1)."},
    {kGrid, "gridcell", "grid, x, y [, value]", "number / boolean", "Reads a cell (-1 outside the grid) or writes one."},
    {kGrid, "drawgrid", "grid, x, y, width, height", "boolean", "Draws the visible part of the map into a screen rectangle."},
    {kGrid, "gridworldx", "grid [, x]", "number / nothing", "Reads or sets the view's horizontal offset into the map, in pixels."},
    {kGrid, "gridworldy", "grid [, y]", "number / nothing", "Reads or sets the view's vertical offset into the map, in pixels."},
    {kGrid, "destroygrid", "grid", "boolean", "Frees a grid."},
    {kGrid, "fillgrid", "grid, value [, x1, y1, x2, y2]", "boolean", "Fills the whole map or a region of cells."},
    {kText, "loadfont", "[index,] name", "index or false", "Loads a TrueType font (0-9) from the archive entry of that full name; it draws white at 16 pixels."},
    {kText, "setfont", "index, size, r, g, b", "boolean", "Sets the font's pixel size and colour."},
    {kText, "drawtext", "index, x, y, text", "boolean", "Draws text with (x, y) as the pen position on the baseline."},
    {kText, "destroyfont", "index", "boolean", "Frees a font."},
    {kText, "textwidth", "index, text", "number or false", "The width of the text at the font's size."},
    {kText, "loadgfxfont", "[font,] image, characters, spacing", "index or false", "Makes a bitmap font (0-14) from an image: a marker row on top, the glyphs below, named by `characters`."},
    {kText, "drawgfxtext", "font, x, y, text, r, g, b", "nothing or false", "Draws text with a bitmap font in a colour."},
    {kText, "destroygfxfont", "font", "boolean", "Frees a bitmap font (the image stays)."},
    {kRes, "openres", "name [, lines]", "size or false", "Reads an archive entry as the current resource; with a second argument, split into lines (CR LF, CR or LF)."},
    {kRes, "getres", "[first, end]", "text or false", "The bytes first .. end - 1 of the resource; all of it without arguments."},
    {kRes, "getresline", "[n]", "number / text or false", "Without arguments the line count; with n, line n (from 0)."},
    {kRes, "closeres", "", "boolean", "Frees the current resource."},
    {kFiles, "openfile", "name, mode", "descriptor or false", "Opens userdata/name.zemff: mode \"w\" or \"write\" appends, any other mode reads (a missing file is created empty). Ten at once. Names holding '/', '\\' or a zero byte, and \".\" and \"..\", are refused."},
    {kFiles, "writefile", "descriptor, text", "boolean", "Appends the text (up to its first zero byte)."},
    {kFiles, "readfile", "descriptor, count", "text or false", "Reads exactly count bytes; false when fewer remain (they are consumed)."},
    {kFiles, "closefile", "descriptor", "boolean", "Closes a file."},
    {kFiles, "fileexists", "name", "boolean", "Whether userdata/name.zemff exists."},
    {kFiles, "deletefile", "name", "boolean", "Deletes userdata/name.zemff."},
};
// clang-format on
}  // namespace

std::span<const ScriptFunctionDoc> scriptFunctionDocs() {
    return kDocs;
}

std::string apiReferenceMarkdown() {
    std::string out =
        "# Script functions\n\n"
        "Generated by `build/zemdoc` from the runtime's function table; do not edit.\n\n"
        "Drawing happens only during a frame (the main chunk and `onmainloop`); called from an\n"
        "input callback or `onquit`, the drawing functions draw nothing (most answer false;\n"
        "`print`, `drawtext` and `drawgfxtext` keep their usual answer).\n\n"
        "Arguments are read leniently: a missing or unconvertible number is 0, a missing text is\n"
        "no text, and no function raises a Lua error. Colours are three numbers r, g, b (0-255)\n"
        "packed to 16 bits. Failures return false (or 0, as stated) and are logged (`--log`).\n\n"
        "Callbacks the game may define: `onmainloop()` every frame, `onstylusdown(x, y)`,\n"
        "`onstylusmove(x, y)`, `onstylusup(x, y)`, `onbuttondown(code)`, `onbuttonup(code)`\n"
        "and `onquit()`. They are looked up once, after the main script has run.\n\n"
        "Besides these functions a game has Lua's base (with `coroutine`), `math`, `string`,\n"
        "`table` and `package` libraries and the `socket` and `mime` cores; no `io`, `os` or\n"
        "Lua `debug` library (the guide's sandbox section says what a game can reach).\n"
        "`print` draws on the screen, so there is no `io.write`; time comes from `clock`, not\n"
        "`os.time`.\n";
    std::vector<const char*> groups;
    std::map<std::string, std::vector<const ScriptFunctionDoc*>> byGroup;
    for (const ScriptFunctionDoc& d : kDocs) {
        if (byGroup.find(d.group) == byGroup.end()) groups.push_back(d.group);
        byGroup[d.group].push_back(&d);
    }
    for (const char* group : groups) {
        out += "\n## " + std::string(group) +
               "\n\n| function | arguments | result | what it does |\n|---|---|---|---|\n";
        for (const ScriptFunctionDoc* d : byGroup[group]) {
            out += "| `" + std::string(d->name) + "` | " + d->arguments + " | " + d->result +
                   " | " + d->summary + " |\n";
        }
    }
    return out;
}
