// The script host: owns the Lua state the game runs in, registers the script
// functions, runs the main script, the frames and the input callbacks. The modules the
// script functions work on live beside it, reached through the script context.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <string>

#include "script/LuaLibraries.h"
#include "script/ScriptModules.h"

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

    // Extracts main.zem from zem.dat and compiles it, without running it.
    void loadMainScript();
    // One script frame: the main chunk on the first, then onmainloop.
    void runFrame(Display* display);
    void notifyQuit();
    bool quitRequested() const { return modules_.input.quitRequested(); }

    void stylusDown(int x, int y);
    void stylusMove(int x, int y);
    void stylusUp(int x, int y);
    void buttonDown(int code);
    void buttonUp(int code);

    // Why the game cannot start (main.zem missing, damaged, precompiled, not compiling or
    // failing as it runs), in the words told to the user; empty while it can (and when
    // there was no memory for the words: the flag holds either way).
    const std::string& startFailure() const { return startFailure_; }
    bool startFailed() const { return startFailed_; }
    // Whether the main chunk ran to its end.
    bool mainRan() const { return mainRan_; }

    // The Lua state; null when it could not be made.
    lua_State* luaState() const { return luaState_; }
    // The display of the running frame, for a caller that runs script functions itself
    // as if inside a frame (null: outside one).
    void setFrameScreen(Display* display) { modules_.screen.setFrame(display); }

  private:
    // Records why the game cannot start and tells the user (unless another line, such as
    // the stop line, says it).
    void cannotStart(const char* why, bool tell = true);
    void cannotStart(const std::string& why) { cannotStart(why.c_str()); }

    // Calls the global callback `name` with the numbers given, if the flag allows it.
    void callInputCallback(bool enabled, const char* name, const char* errorText, int argc, int a,
                           int b);

    // Declared first: the Lua state closes before the modules its finalisers reach.
    ScriptModules modules_;
    lua_State* luaState_ = nullptr;
    std::string startFailure_;
    bool startFailed_ = false;
    bool hasMainLoop_ = false, hasQuit_ = false, hasStylusUp_ = false, hasStylusDown_ = false,
         hasStylusMove_ = false, hasButtonUp_ = false, hasButtonDown_ = false;
    bool mainPending_ = false;
    bool mainRan_ = false;
};
