// The script host: owns the Lua state the game runs in, registers the script
// functions, runs the main script and the callbacks, records input, and owns every
// resource the scripts hold by number. Script functions reach it through `current()`.
#pragma once

#include <lua.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/AudioTables.h"
#include "graphics/ImageTable.h"
#include "grid/GridTable.h"
#include "input/KeyList.h"
#include "script/LuaLibraries.h"
#include "storage/IniFile.h"
#include "storage/ResourceText.h"
#include "storage/UserFileTable.h"
#include "text/GfxFontTable.h"
#include "text/PrintGlyphCache.h"
#include "text/TtfFontTable.h"

class Display;
class SoundSystem;

class ScriptHost {
  public:
    // The library options say whether the sandbox keeps the game from loading native
    // code, precompiled chunks and files outside its folder, and whether it has the network.
    ScriptHost(uint16_t transparentColour, Display* display, SoundSystem* soundSystem,
               const KeyList* keyList, const std::string* ignoreIncludeList,
               LuaLibraryOptions libraries = {});
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    // The one host; valid from its constructor until its destructor.
    static ScriptHost* current() { return currentHost; }

    // Extracts main.zem from zem.dat and compiles it, without running it.
    void loadMainScript();
    // One script frame: the main chunk on the first, then onmainloop.
    void runFrame(Display* display);
    void notifyQuit();
    bool quitRequested() const { return quitFlag; }

    // Frees an image slot; when it was the render target, drawing falls back to the screen.
    void releaseImage(int index);

    void stylusDown(int x, int y);
    void stylusMove(int x, int y);
    void stylusUp(int x, int y);
    void buttonDown(int code);
    void buttonUp(int code);

    // Why the game cannot start (main.zem missing, damaged, precompiled, not compiling or
    // failing as it runs), in the words told to the user; empty while it can (and when
    // there was no memory for the words: the flag holds either way).
    std::string startFailure;
    bool startFailed = false;

    // The tagged report channel.
    void report(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // State, in the order it is built. Subsystems' script functions read and change it.
    const LuaLibraryOptions libraries;  // include reads whether precompiled chunks may load.
    lua_State* luaState = nullptr;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    SoundSystem* soundSystem = nullptr;
    uint16_t transparentColor = 0;
    uint8_t blendingAlpha = 255;  // The value `blending` reports.
    bool hasMainLoop = false, hasQuit = false, hasStylusUp = false, hasStylusDown = false,
         hasStylusMove = false, hasButtonUp = false, hasButtonDown = false;
    bool mainPending = false;
    bool mainRan = false;
    Display* screen = nullptr;            // Set only while a script frame runs.
    Display* frameworkDisplay = nullptr;  // The display, kept only to drop a freed render target.
    std::array<float, 360> angleTable{};
    GfxFontTable gfxFonts;
    ImageTable images;
    AudioTables audio;
    GridTable grids;
    TtfFontTable ttfFonts;
    ResourceText resourceText;
    const KeyList* keyList = nullptr;
    std::array<uint16_t, 255> buttonCounters{};
    std::unique_ptr<IniFile> settingsFile;
    std::unique_ptr<UserFileTable> userFiles;
    uint32_t frameCount = 0;
    std::unique_ptr<PrintGlyphCache> printCache;
    bool quitFlag = false;
    const std::string* ignoreIncludeList = nullptr;
    int32_t stylusX = -1;
    int32_t stylusY = -1;
    uint32_t stylusDownCounter = 0;
    int32_t renderTargetIndex = -1;
    int registeredFunctions = 0;

  private:
    // Records why the game cannot start and tells the user (unless another line, such as
    // the stop line, says it).
    void cannotStart(const char* why, bool tell = true);
    void cannotStart(const std::string& why) { cannotStart(why.c_str()); }

    // Calls the global callback `name` with the numbers given, if the flag allows it.
    void callInputCallback(bool enabled, const char* name, const char* errorText, int argc, int a,
                           int b);

    static ScriptHost* currentHost;
};
