// The TrueType font module's operations, and the FreeType library's life beside the
// font table.
#include "text/TtfFontTable.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <new>
#include <string>

#include "binding/Report.h"
#include "common/UserMessage.h"
#include "storage/ResourceArchive.h"

namespace {
// Longer names cannot be archive entries; they fail like a name the archive lacks.
constexpr size_t kMaxNameLength = 1024;

constexpr const char* kNotAFont = "not in zem.dat, or not a TrueType font";

void reportCannotLoad(int32_t index, const char* name, const char* why = kNotAFont) {
    reportPair(kReportError, "CANNOT LOAD FONT %d - %s", "ERR||CANNOT LOAD FONT %d - %s", index,
               name);
    tellUser("cannot load font %d from %s: %s", index, name, why);
}
}  // namespace

bool TtfFontTable::loadInto(int index, const char* nameData, size_t nameLength) {
    if (!TtfFontTable::Fonts::inRange(index)) {
        reportPair(kReportError, "LOADFONT: OUTBOUND FONT INDEX %d - MAX: %d",
                   "ERR||LOADFONT: OUTBOUND FONT INDEX %d - MAX: %d", index, TtfFontTable::kLimit);
        return false;
    }
    if (!library_) {
        if (!startLibrary()) {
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
    if (!fonts_.growFor(index, kFontGrowth)) {
        reportCannotLoad(index, shown);
        return false;
    }
    fonts_.destroy(index);
    auto font = std::unique_ptr<TtfFont>(new (std::nothrow) TtfFont(library_));
    if (!font) {
        reportCannotLoad(index, shown);
        return false;
    }
    const bool loaded = length <= kMaxNameLength && font->loadFace(name);
    // A failed load still occupies the slot, with a font that has no face.
    fonts_.put(index, std::move(font));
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

bool TtfFontTable::load(int index, const char* nameData, size_t nameLength) {
    try {
        return loadInto(index, nameData, nameLength);
    } catch (const std::bad_alloc&) {
        reportCannotLoad(index, "");
    }
    return false;
}

TtfFont* TtfFontTable::occupied(int index) const {
    TtfFont* font = fonts_.get(index);
    if (!font)
        reportPair(kReportError, "FONT INDEX %d NOT EXISTS!", "ERR||FONT INDEX %d NOT EXISTS!",
                   index);
    return font;
}

bool TtfFontTable::destroy(int index) {
    if (!occupied(index)) return false;
    fonts_.destroy(index);
    return true;
}

bool TtfFontTable::startLibrary() {
    if (library_) return true;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    library_ = library;
    return true;
}

void TtfFontTable::destroyAll() {
    fonts_.destroyAll();
    if (library_) FT_Done_FreeType(library_);
    library_ = nullptr;
}
