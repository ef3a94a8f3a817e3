// The modules of a running game, owned together: the screen, images, fonts, grids,
// sounds and music, input, user files, settings and text resources. While they live
// the script context refers to them; they are freed in one fixed order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "audio/AudioTables.h"
#include "graphics/Images.h"
#include "graphics/ScriptScreen.h"
#include "grid/GridTable.h"
#include "input/InputState.h"
#include "script/LuaLibraries.h"
#include "storage/ConfigFile.h"
#include "storage/ResourceText.h"
#include "storage/UserFileTable.h"
#include "text/GfxFontTable.h"
#include "text/PrintGlyphCache.h"
#include "text/TtfFontTable.h"

class Display;
class SoundSystem;

struct ScriptModules {
    ScriptModules(uint16_t transparentColour, Display* display, SoundSystem* soundSystem,
                  const KeyList* keyList, const std::string* ignoreIncludeList,
                  LuaLibraryOptions libraries);
    // Frees what the scripts hold, then clears the script context.
    ~ScriptModules();
    ScriptModules(const ScriptModules&) = delete;
    ScriptModules& operator=(const ScriptModules&) = delete;

    const LuaLibraryOptions libraries;  // include reads whether precompiled chunks may load.
    const std::string* const ignoreIncludeList;
    SoundSystem* const soundSystem;
    ScriptScreen screen;
    Images images;
    GfxFontTable gfxFonts;
    AudioTables audio;
    GridTable grids;
    TtfFontTable ttfFonts;
    ResourceText resourceText;
    InputState input;
    ConfigFile config;
    std::unique_ptr<PrintGlyphCache> printCache;
    std::unique_ptr<UserFileTable> userFiles;
};
