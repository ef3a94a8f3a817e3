// Script errors as the person running the game sees them: on stderr in one line that
// names the file the chunk came from ("main.zem:4: ..."), and with `--log` under the
// headless window a traceback after the logged error line. None of this changes the
// texts the host logs and reports, nor what the script sees of its own errors.
#pragma once

#include <lua.hpp>

#include <string>
#include <string_view>

// Remembers that the chunk named `chunkName` was loaded from `fileName`.
void rememberChunkFile(const std::string& chunkName, const std::string& fileName);
void forgetChunkFiles();

// `message` with each chunk id of a remembered chunk ([string "MAIN.ZEM"]) replaced by
// the chunk's file name.
std::string withFileNames(std::string_view message);

// The user line of a script error: Lua's message with file names; empty when memory
// runs out.
std::string userErrorText(const char* luaMessage) noexcept;
// Tells the user about a script error (the first time this message is seen), and keeps
// it as the latest one.
void tellScriptError(const char* luaMessage);

// The latest script error told, for the window to show while the game plays on.
struct LatestScriptError {
    std::string text;               // The user line: "main.zem:4: attempt to call ...".
    unsigned long long times = 0;   // How often it came in a row.
    unsigned long long serial = 0;  // Grows with every error told; 0 before the first.
};
const LatestScriptError& latestScriptError();
// Back to no error at all (a new run, or a restarted game).
void forgetLatestScriptError();

// Tracebacks are captured only while switched on (`--log` on the headless window).
void setScriptTracebacks(bool on);
bool scriptTracebacks();
// Stores the message handler that captures tracebacks in the state's registry; done once
// per state, inside a protected call.
void installTracebackHandler(lua_State* L);
// Pushes that handler and returns its stack index, or returns 0 (pushing nothing) when
// tracebacks are off or no handler is installed. Pushing allocates nothing.
int pushTracebackHandler(lua_State* L);
// lua_pcall of the function below its `argc` arguments, through the handler when
// tracebacks are on.
int pcallNotingTraceback(lua_State* L, int argc, int results);
// Sends the traceback of the last error caught with the handler to the log console, as
// the detail of the error line just logged, then forgets it.
void logLastTraceback();
