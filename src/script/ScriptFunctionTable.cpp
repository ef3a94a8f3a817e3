// The table of the 92 script functions in registration order, one row each: name, entry,
// the reference section, arguments with their kinds, result and what the function does.
// Also the callbacks a game may define.
#include "script/ScriptFunction.h"

#include <algorithm>
#include <string_view>

#include "binding/ScriptEntries.h"

namespace {
// The ten section names are the grouping keys of the table: a row carries one in its `group`
// field, and scriptFunctionSections() gathers the rows whose group text is equal. The text is both
// the key and the name handed out, so rewording one renames its section, and giving two constants
// the same text would merge their rows. The order of these declarations has no effect; the order
// of the rows decides. This section comes first because `keyleft` is the first row, and its 17
// rows are not adjacent: `addconsole` sits after the sound rows.
constexpr const char* kInput = "Input and control";
// Holds the single row `include`, which stands between `mousein` and `getnumiterations`, both
// input rows. The section still comes out second, since the input section has already been opened
// by then and later input rows join it.
constexpr const char* kScripts = "Scripts";
// Sixteen rows in one run, `destroysound` to `stopallmusics`. The load and destroy rows give their
// index the kind soundindex or musicindex, while the rows that play, pause, resume, stop or set a
// volume use sound or music. Keep that difference when copying a row, because the kinds are what
// calls are checked against.
constexpr const char* kSound = "Sound and music";
// Eleven rows mixed in among the image rows. The section lands before the images only because
// `rect` and `fillrect` precede `drawimage`; moving `drawimage` above them would swap the two
// sections.
constexpr const char* kDraw = "Drawing";
// Besides the rows that take an image index, this section holds `clear`, `screenwidth` and
// `screenheight`, which concern the render target or the screen.
constexpr const char* kImages = "Images";
// `print` opens this section long before the font rows, which only follow the tile grid rows. If
// `print` were moved down to join them, the section would drop from sixth place to eighth, behind
// the settings files and the tile grids.
constexpr const char* kText = "Text";
// The word `key` has two meanings in these rows: in `openconfig` it has no kind and so is a
// number, the encoding key, while in the read and write rows it is `key:text`, the name of an
// entry within a section.
constexpr const char* kConfig = "Settings files";
// `creategrid` and `destroygrid` take a gridindex, the other five rows a grid. `creategrid` also
// needs an image, so its optional first argument shifts the place of the image argument.
constexpr const char* kGrid = "Tile grids";
// Four rows, `openres` to `closeres`. None takes a handle, because they work on one current
// resource; the bare names in `getres` and `getresline` stand for numbers.
constexpr const char* kRes = "Text resources";
// The last section, since `openfile` is the first row to use it. Three rows take a name
// (`openfile`, `fileexists`, `deletefile`) and three the descriptor, of kind file, that `openfile`
// returned.
constexpr const char* kFiles = "User data files";

// One function a line, so the table reads like the reference it generates.
// clang-format off
constexpr ScriptFunction kFunctions[] = {
    {"keyleft", api::keyleft, kInput, "", "number", "The key code of the left direction key (37); compare with `onbuttondown`'s code or pass to `numkeypress`."},
    {"keyright", api::keyright, kInput, "", "number", "The key code of the right direction key (39)."},
    {"keydown", api::keydown, kInput, "", "number", "The key code of the down direction key (40)."},
    {"keyup", api::keyup, kInput, "", "number", "The key code of the up direction key (38)."},
    {"keyfire1", api::keyfire1, kInput, "", "number", "The key code of the first fire key (32, Space)."},
    {"keyfire2", api::keyfire2, kInput, "", "number", "The key code of the second fire key (17, Ctrl)."},
    {"keyfire3", api::keyfire3, kInput, "", "number", "The key code of the third fire key (16, Shift)."},
    {"numkeypress", api::numkeypress, kInput, "code", "number", "0 while the key is up; 1 in the first frame after it went down, then 2, 3, ... (wraps after 65535). 0 for codes outside 0-254."},
    {"mousedown", api::mousedown, kInput, "", "number", "0 while the stylus is up; 1 in the first frame after it went down, then 2, 3, ..."},
    {"mousex", api::mousex, kInput, "", "number", "The stylus x of the last down or move; -1 while the stylus is up."},
    {"mousey", api::mousey, kInput, "", "number", "The stylus y of the last down or move; -1 while the stylus is up."},
    {"mousein", api::mousein, kInput, "left, top, right, bottom", "boolean", "Whether the stored stylus position lies in the rectangle, bounds included."},
    {"include", api::include, kScripts, "name:text", "boolean", "Loads and runs `name`.zem from the archive (\".zem\" is added unless the name contains it). Names listed in `ignore_include_void` of zem.ini as ||NAME.ZEM|| are skipped with true."},
    {"getnumiterations", api::getnumiterations, kInput, "", "number", "The number of script frames completed (0 during the first `onmainloop`)."},
    {"quit", api::quit, kInput, "", "true", "Ends the game after this frame; `onquit` is called."},
    {"debug", api::debug, kInput, "any:any", "true", "Does nothing."},
    {"clock", api::clock, kInput, "", "number", "A millisecond clock with an arbitrary zero point; use differences."},
    {"destroysound", api::destroysound, kSound, "index:soundindex", "boolean", "Stops and frees a sound (0-499); true also for an empty slot."},
    {"destroymusic", api::destroymusic, kSound, "index:musicindex", "boolean", "Stops and frees a music (0-49); true also for an empty slot."},
    {"loadsound", api::loadsound, kSound, "[index:soundindex,] name:text", "index or false", "Loads a RIFF WAVE sound (8/16-bit PCM or MS-ADPCM); \".wav\" is added unless the name ends in it."},
    {"loadmusic", api::loadmusic, kSound, "[index:musicindex,] name:text", "index or false", "Loads a 31-sample MOD module; \".mod\" is added unless the name ends in it."},
    {"playsound", api::playsound, kSound, "index:sound [, loop:any]", "boolean", "Plays on a free sound channel; with exactly two arguments a true second one (0 too) loops."},
    {"playmusic", api::playmusic, kSound, "index:music [, loop:any]", "boolean", "Plays on a free music channel; looping as for `playsound`."},
    {"pausesound", api::pausesound, kSound, "index:sound", "boolean", "Pauses the channel the sound last played on."},
    {"resumesound", api::resumesound, kSound, "index:sound", "boolean", "Resumes the channel the sound last played on."},
    {"pausemusic", api::pausemusic, kSound, "index:music", "boolean", "Pauses the channel the music last played on."},
    {"resumemusic", api::resumemusic, kSound, "index:music", "boolean", "Resumes the channel the music last played on."},
    {"stopmusic", api::stopmusic, kSound, "index:music", "boolean", "Stops the channel the music last played on."},
    {"stopsound", api::stopsound, kSound, "index:sound", "boolean", "Stops the channel the sound last played on."},
    {"musicvolume", api::musicvolume, kSound, "index:music [, volume]", "number / nothing", "With one argument the volume 0-64 of the music's channel (0 without one); with two, sets it (above 64 gives 64) and returns nothing."},
    {"soundvolume", api::soundvolume, kSound, "index:sound [, volume]", "number / nothing", "As `musicvolume`, for a sound."},
    {"stopallsounds", api::stopallsounds, kSound, "", "true", "Stops every sound channel; the sounds stay loaded."},
    {"stopallmusics", api::stopallmusics, kSound, "", "true", "Stops every music channel."},
    {"addconsole", api::addconsole, kInput, "text:text", "true", "Writes the text as one line to the log (shown with `--log`)."},
    {"rect", api::rect, kDraw, "left, top, right, bottom, r, g, b", "true (false outside a frame)", "Rectangle outline, both corners included."},
    {"fillrect", api::fillrect, kDraw, "left, top, right, bottom, r, g, b", "true (false outside a frame)", "Filled rectangle; right and bottom excluded."},
    {"drawimage", api::drawimage, kImages, "index:image, x, y [, left, top, right, bottom]", "boolean", "Draws an image, or a part of it, with its colour key, the clip rectangle and blending."},
    {"clear", api::clear, kImages, "r, g, b", "true (false outside a frame)", "Fills the whole render target (ignores the clip rectangle; blending applies)."},
    {"screenwidth", api::screenwidth, kImages, "", "number", "The screen width."},
    {"screenheight", api::screenheight, kImages, "", "number", "The screen height."},
    {"destroyimage", api::destroyimage, kImages, "index:imageindex", "boolean", "Frees an image (0-1999); true also for an empty slot."},
    {"loadimage", api::loadimage, kImages, "[index:imageindex,] name:text", "index or false", "Loads an image entry: name.img (a name ending in .png or .jpg loads the .img that zempack made of it)."},
    {"imagewidth", api::imagewidth, kImages, "index:image", "number", "The image's width; 0 when not loaded."},
    {"imageheight", api::imageheight, kImages, "index:image", "number", "The image's height; 0 when not loaded."},
    {"print", api::print, kText, "x, y, text:text, r, g, b", "true", "Draws text in the built-in 7-pixel font (upper case; lower case is shown as upper case); nothing outside a frame."},
    {"blending", api::blending, kDraw, "[alpha]", "number / true", "Without arguments the blending value; with one, sets it (low 8 bits; 252-255 draw opaque)."},
    {"createimage", api::createimage, kImages, "[index:imageindex,] width, height", "index", "Creates an image filled with the transparent colour; it can be drawn into with `rendertarget`."},
    {"colormask", api::colormask, kImages, "index:image, r, g, b", "boolean", "Sets the image's colour key: pixels of that colour are not drawn."},
    {"rendertarget", api::rendertarget, kImages, "[index:image]", "boolean", "Draws into an image from now on; without an argument, into the screen again. Resets the clip rectangle."},
    {"circle", api::circle, kDraw, "x, y, radius, r, g, b", "true (false outside a frame)", "Circle outline."},
    {"fillcircle", api::fillcircle, kDraw, "x, y, radius, r, g, b", "true (false outside a frame)", "Filled circle."},
    {"line", api::line, kDraw, "x1, y1, x2, y2, r, g, b", "true (false outside a frame)", "Line between two points."},
    {"point", api::point, kDraw, "x, y, r, g, b", "true (false outside a frame)", "One pixel."},
    {"getcolor", api::getcolor, kDraw, "r, g, b", "number", "The packed RGB565 value of a colour."},
    {"imagecolor", api::imagecolor, kImages, "index:image, x, y [, r, g, b]", "number / true", "Reads a pixel's RGB565 value, or with a colour writes it (no blending, clipping or key). 0 outside the image."},
    {"clipping", api::clipping, kDraw, "[left, top, right, bottom]", "4 numbers / true", "Without arguments the clip rectangle; with four, sets it (cut to the render target)."},
    {"drawrotatestretchimage", api::drawrotatestretchimage, kImages, "source:image, work:image, x, y, angle, left, top, right, bottom", "boolean", "Stretches a part of `source` onto the whole `work` image, then draws `work` turned by `angle` degrees around (x, y)."},
    {"drawstretchimage", api::drawstretchimage, kImages, "index:image, sl, st, sr, sb, dl, dt, dr, db", "boolean", "Draws a source rectangle stretched onto a destination rectangle; a reversed source mirrors."},
    {"drawrotateimage", api::drawrotateimage, kImages, "index:image, x, y, angle", "boolean", "Draws an image turned counter-clockwise by whole degrees, its centre at (x, y)."},
    {"poly", api::poly, kDraw, "r, g, b, x1, y1, x2, y2, ...", "true (false outside a frame)", "Closed polygon outline."},
    {"fillpoly", api::fillpoly, kDraw, "r, g, b, x1, y1, x2, y2, ...", "true (false outside a frame)", "Filled polygon (exact for convex ones)."},
    {"openconfig", api::openconfig, kConfig, "name:text [, key]", "boolean", "Opens the settings file userdata/name.zemff (encoded with a key 1-255), or zem.ini itself when the name is zem.ini in any case. False for a name that user files refuse."},
    {"closeconfig", api::closeconfig, kConfig, "", "true", "Writes and closes the settings file."},
    {"writeconfignumber", api::writeconfignumber, kConfig, "section:text, key:text, number", "boolean", "Stores an integer (in memory until closed)."},
    {"writeconfigstring", api::writeconfigstring, kConfig, "section:text, key:text, text:text", "boolean", "Stores a text (in memory until closed)."},
    {"readconfigstring", api::readconfigstring, kConfig, "section:text, key:text [, default:text]", "text or false", "The stored text (at most 512 characters), or the default."},
    {"readconfignumber", api::readconfignumber, kConfig, "section:text, key:text [, default]", "number or false", "The stored integer (its leading digits; beyond 32 bits it saturates), or the default."},
    {"creategrid", api::creategrid, kGrid, "[grid:gridindex,] image:image, columns, rows, tilewidth, tileheight", "index or false", "Creates a tile map (0-9) drawn from a strip of tiles in an image; all cells empty (-1)."},
    {"gridcell", api::gridcell, kGrid, "grid:grid, x, y [, value]", "number / boolean", "Reads a cell (-1 outside the grid) or writes one."},
    {"drawgrid", api::drawgrid, kGrid, "grid:grid, x, y, width, height", "boolean", "Draws the visible part of the map into a screen rectangle."},
    {"gridworldx", api::gridworldx, kGrid, "grid:grid [, x]", "number / nothing", "Reads or sets the view's horizontal offset into the map, in pixels."},
    {"gridworldy", api::gridworldy, kGrid, "grid:grid [, y]", "number / nothing", "Reads or sets the view's vertical offset into the map, in pixels."},
    {"destroygrid", api::destroygrid, kGrid, "grid:gridindex", "boolean", "Frees a grid."},
    {"fillgrid", api::fillgrid, kGrid, "grid:grid, value [, x1, y1, x2, y2]", "boolean", "Fills the whole map or a region of cells."},
    {"loadfont", api::loadfont, kText, "[index:fontindex,] name:text", "index or false", "Loads a TrueType font (0-9) from the archive entry of that full name; it draws white at 16 pixels."},
    {"setfont", api::setfont, kText, "index:font, size, r, g, b", "boolean", "Sets the font's pixel size and colour."},
    {"drawtext", api::drawtext, kText, "index:font, x, y, text:text", "boolean", "Draws text with (x, y) as the pen position on the baseline."},
    {"destroyfont", api::destroyfont, kText, "index:font", "boolean", "Frees a font."},
    {"textwidth", api::textwidth, kText, "index:font, text:text", "number or false", "The width of the text at the font's size."},
    {"loadgfxfont", api::loadgfxfont, kText, "[font:gfxfontindex,] image:image, characters:text, spacing", "index or false", "Makes a bitmap font (0-14) from an image: a marker row on top, the glyphs below, named by `characters`."},
    {"drawgfxtext", api::drawgfxtext, kText, "font:gfxfont, x, y, text:text, r, g, b", "nothing or false", "Draws text with a bitmap font in a colour."},
    {"destroygfxfont", api::destroygfxfont, kText, "font:gfxfontindex", "boolean", "Frees a bitmap font (the image stays)."},
    {"openres", api::openres, kRes, "name:text [, lines:any]", "size or false", "Reads an archive entry as the current resource; with a second argument, split into lines (CR LF, CR or LF)."},
    {"getres", api::getres, kRes, "[first, end]", "text or false", "The bytes first .. end - 1 of the resource; all of it without arguments."},
    {"getresline", api::getresline, kRes, "[n]", "number / text or false", "Without arguments the line count; with n, line n (from 0)."},
    {"closeres", api::closeres, kRes, "", "boolean", "Frees the current resource."},
    {"openfile", api::openfile, kFiles, "name:text, mode:text", "descriptor or false", "Opens userdata/name.zemff: mode \"w\" or \"write\" appends, any other mode reads (a missing file is created empty). Ten at once. Names holding '/', '\\' or a zero byte, and \".\" and \"..\", are refused."},
    {"writefile", api::writefile, kFiles, "descriptor:file, text:text", "boolean", "Appends the text (up to its first zero byte)."},
    {"readfile", api::readfile, kFiles, "descriptor:file, count", "text or false", "Reads exactly count bytes; false when fewer remain (they are consumed)."},
    {"closefile", api::closefile, kFiles, "descriptor:file", "boolean", "Closes a file."},
    {"fileexists", api::fileexists, kFiles, "name:text", "boolean", "Whether userdata/name.zemff exists."},
    {"deletefile", api::deletefile, kFiles, "name:text", "boolean", "Deletes userdata/name.zemff."},
};
// clang-format on
static_assert(sizeof kFunctions / sizeof kFunctions[0] == kScriptFunctionCount);

// Unlike a function row, a callback row has no entry pointer: the game defines the function, so
// only its name, parameters and description are kept. An empty parameter text means the callback
// takes none. The length comes from the initializer and no assertion checks it, so a row can be
// added without changing a constant elsewhere.
constexpr ScriptCallback kCallbacks[] = {
    {"onmainloop", "", "Called every frame, after the main script has run; draw the frame here."},
    {"onstylusdown", "x, y", "The stylus (the left mouse button) went down at (x, y)."},
    {"onstylusmove", "x, y", "The stylus moved to (x, y) while down."},
    {"onstylusup", "x, y",
     "The stylus went up; `mousex` and `mousey` still give its last position."},
    {"onbuttondown", "code",
     "A key went down; `code` is its key code (see `keyleft` and the guide's key table)."},
    {"onbuttonup", "code", "A key went up."},
    {"onquit", "", "The game is ending (`quit`, or the window closed)."},
};
}  // namespace

// Hands out a view of the static table, not a copy. The rows are constants that last as long as
// the program, so a caller may keep the span or pointers into it, and may call this at any time,
// even while other globals are being initialised.
std::span<const ScriptFunction> scriptFunctionTable() {
    // The span takes its length from the array type, which the assertion above ties to
    // kScriptFunctionCount. That assertion checks only the number of rows; a repeated name or a
    // changed order would pass it.
    return kFunctions;
}

// Groups the rows in one pass: find the section of the row, add it at the end if it is new, then
// append the row. Both orders therefore follow the table, sections by their first row and
// functions by registration order within a section. With the present rows this gives ten sections
// that together point to all 92 functions. The result is built afresh on each call.
std::vector<ScriptSection> scriptFunctionSections() {
    std::vector<ScriptSection> sections;
    // The loop variable must stay a reference, because its address is stored below. With a copy,
    // the stored pointers would dangle once the loop moved on.
    for (const ScriptFunction& f : kFunctions) {
        // A linear search is enough here, with at most ten sections to look through for each of
        // the 92 rows.
        auto section = std::find_if(sections.begin(), sections.end(), [&](const ScriptSection& s) {
            // Compares the characters rather than the pointers, so grouping does not depend on
            // whether two equal literals share an address. Both texts must be non-null, which
            // means a new row needs a group.
            return std::string_view(s.name) == f.group;
        });
        // Inserting may move the vector's storage and invalidate the iterator from the search, so
        // the one returned by insert replaces it. For `keyleft` the list is empty, the search
        // gives end(), and the input section is created with no functions yet; `keyright` then
        // finds it.
        if (section == sections.end()) section = sections.insert(sections.end(), {f.group, {}});
        // Runs for new and existing sections alike, so no section is ever left empty. The pointer
        // refers to the static row and owns nothing.
        section->functions.push_back(&f);
    }
    // The caller owns the vectors, but the names and rows they point to stay in static storage, so
    // copying or destroying the result leaves them untouched.
    return sections;
}

// Like scriptFunctionTable(), a view of constants that stays valid for the whole run, here in the
// order the callbacks are written above.
std::span<const ScriptCallback> scriptCallbacks() {
    return kCallbacks;
}
