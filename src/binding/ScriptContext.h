// The one way a script function reaches the modules of the running game: a set of
// references the script host fills for its life and clears after. The modules are only
// named here; a binding file includes the header of the module it calls.
#pragma once

#include <string>

class AudioTables;
class ConfigFile;
class GfxFontTable;
class GridTable;
class Images;
class InputState;
class PrintGlyphCache;
class ResourceText;
class ScriptScreen;
class SoundSystem;
class TtfFontTable;
class UserFileTable;
struct LuaLibraryOptions;

struct ScriptContext {
    ScriptScreen* screen = nullptr;
    Images* images = nullptr;
    GfxFontTable* gfxFonts = nullptr;
    TtfFontTable* ttfFonts = nullptr;
    PrintGlyphCache* printCache = nullptr;
    GridTable* grids = nullptr;
    AudioTables* audio = nullptr;
    SoundSystem* soundSystem = nullptr;  // May be null: a game without sound output.
    InputState* input = nullptr;
    UserFileTable* userFiles = nullptr;
    ConfigFile* config = nullptr;
    ResourceText* resourceText = nullptr;
    const LuaLibraryOptions* libraries = nullptr;
    const std::string* ignoreIncludeList = nullptr;
};

// The context of the running game; every reference is null while no script host lives.
// Inline, and constant-initialised, since every script function call reads it.
inline ScriptContext& scriptContext() {
    static constinit ScriptContext context;
    return context;
}
