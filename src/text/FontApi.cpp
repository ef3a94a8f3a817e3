// Script functions of TrueType text: loadfont, setfont, drawtext, destroyfont and
// textwidth over the TrueType font table. Each entry reads its arguments into
// plain values, lets a callee that never touches Lua do the work, and pushes last.
#include <cstring>
#include <new>
#include <string>

#include "binding/LuaArgs.h"
#include "binding/Report.h"
#include "binding/ScriptContext.h"
#include "binding/ScriptEntries.h"
#include "common/Colour.h"
#include "common/DebugLog.h"
#include "common/UserMessage.h"
#include "graphics/ScriptScreen.h"
#include "storage/ResourceArchive.h"
#include "text/TtfFontTable.h"

namespace {
// Longer names cannot be archive entries; they fail like a name the archive lacks.
constexpr size_t kMaxNameLength = 1024;

TtfFontTable& table() {
    return *scriptContext().ttfFonts;
}

// The font of an occupied slot, else null after reporting the slot as missing.
TtfFont* occupiedFont(int32_t index) {
    TtfFont* font = table().fonts.get(index);
    if (!font)
        reportPair(kReportError, "FONT INDEX %d NOT EXISTS!", "ERR||FONT INDEX %d NOT EXISTS!",
                   index);
    return font;
}

constexpr const char* kNotAFont = "not in zem.dat, or not a TrueType font";

void reportCannotLoad(int32_t index, const char* name, const char* why = kNotAFont) {
    reportPair(kReportError, "CANNOT LOAD FONT %d - %s", "ERR||CANNOT LOAD FONT %d - %s", index,
               name);
    tellUser("cannot load font %d from %s: %s", index, name, why);
}

bool loadFontInto(int32_t index, const char* nameData, size_t nameLength) {
    if (!TtfFontTable::Fonts::inRange(index)) {
        reportPair(kReportError, "LOADFONT: OUTBOUND FONT INDEX %d - MAX: %d",
                   "ERR||LOADFONT: OUTBOUND FONT INDEX %d - MAX: %d", index, TtfFontTable::kLimit);
        return false;
    }
    TtfFontTable& fonts = table();
    if (!fonts.library()) {
        if (!fonts.startLibrary()) {
            reportPair(kReportError, "CANNOT INIT FREETYPE LIBRARY",
                       "ERR||CANNOT INIT FREETYPE LIBRARY");
            return false;
        }
        reportPair(kReportResource, "FREE TYPE LIBRARY INITIALIZED",
                   "INF||FREE TYPE LIBRARY INITIALIZED");
    }
    // The name as C code sees it: up to its first zero byte.
    const size_t length = nameData ? strnlen(nameData, nameLength) : 0;
    const std::string name =
        length <= kMaxNameLength ? std::string(nameData ? nameData : "", length) : "";
    const char* shown = nameData ? nameData : "";
    if (!fonts.fonts.growFor(index, kFontGrowth)) {
        reportCannotLoad(index, shown);
        return false;
    }
    fonts.fonts.destroy(index);
    auto font = std::unique_ptr<TtfFont>(new (std::nothrow) TtfFont(fonts.library()));
    if (!font) {
        reportCannotLoad(index, shown);
        return false;
    }
    const bool loaded = length <= kMaxNameLength && font->loadFace(name);
    // A failed load still occupies the slot, with a font that has no face.
    fonts.fonts.put(index, std::move(font));
    if (loaded) {
        reportPair(kReportResource, "LOADED FONT %d - %s", "INF||LOADED FONT %d - %s", index,
                   shown);
    } else {
        // Say so when zem.dat itself could not be read (too many open files, say).
        const char* unread = length <= kMaxNameLength ? archiveReadFailure() : nullptr;
        reportCannotLoad(index, shown, unread ? unread : kNotAFont);
    }
    return loaded;
}
}  // namespace

int api::loadfont(lua_State* L) {
    const bool automatic = argCount(L) == 1;
    // The name is read before a free slot is chosen: turning a number into text can run
    // a finaliser that takes slots itself.
    const ArgText name = argText(L, automatic ? 1 : 2);
    const int32_t index = automatic ? table().fonts.automaticIndex() : argInt(L, 1);
    bool loaded = false;
    try {
        loaded = loadFontInto(index, name.data, name.length);
    } catch (const std::bad_alloc&) {
        reportCannotLoad(index, "");
    }
    if (loaded) {
        lua_pushnumber(L, index);
    } else {
        lua_pushboolean(L, 0);
    }
    return 1;
}

int api::setfont(lua_State* L) {
    const int32_t index = argInt(L, 1);
    const int32_t size = argInt(L, 2);
    const uint16_t colour = argColour(L, 3);
    TtfFont* font = occupiedFont(index);
    // The font's own refusals are logged by the font; the slot answers true.
    if (font) font->setSize(size, 0, colour);
    lua_pushboolean(L, font != nullptr);
    return 1;
}

int api::drawtext(lua_State* L) {
    const int32_t index = argInt(L, 1);
    const int32_t x = argInt(L, 2);
    const int32_t y = argInt(L, 3);
    const ArgText text = argText(L, 4);  // No text draws nothing.
    TtfFont* font = occupiedFont(index);
    // Outside a frame there is no display: glyphs are cached, nothing is drawn.
    if (font) font->drawText(scriptContext().screen->frame(), x, y, text.c_str(), text.length);
    lua_pushboolean(L, font != nullptr);
    return 1;
}

int api::textwidth(lua_State* L) {
    const int32_t index = argInt(L, 1);
    const ArgText text = argText(L, 2);  // No text measures 0.
    TtfFont* font = occupiedFont(index);
    if (!font) {
        lua_pushboolean(L, 0);
        return 1;
    }
    lua_pushnumber(L, font->drawText(nullptr, 0, 0, text.c_str(), text.length));
    return 1;
}

int api::destroyfont(lua_State* L) {
    const int32_t index = argInt(L, 1);
    const bool occupied = occupiedFont(index) != nullptr;
    if (occupied) table().fonts.destroy(index);
    lua_pushboolean(L, occupied);
    return 1;
}
