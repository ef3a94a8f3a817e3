// The sandbox of the standard library, driven by a tiny game with loose Lua files in
// its folder, a file outside it and links that lead there: what is read, what is
// refused and with which message, and --unsafe-lua giving the unrestricted library.
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "support/ScriptProbe.h"
#include "support/TestGame.h"

namespace {
// A game folder and a second folder outside it, both kept for as long as the object lives. The
// constructor lays the Lua files and the links between the two; run then writes a main script that
// can name both folders and plays it for two frames.
struct SandboxGame {
    TestGame game;
    TempDir outside;

    SandboxGame() {
        const TempDir& dir = game.dir();
        // Counts its runs in a global and returns its arguments, so a script can tell loading the
        // file from running it.
        dir.write("helper.lua", "helperRan = (helperRan or 0) + 1\nreturn 'helper', ...\n");
        dir.write("lib/mod.lua", "return {value = 42, name = ...}\n");
        dir.write("shebang.lua", "#!/usr/bin/lua\nreturn 'after the first line'\n");
        dir.write("broken.lua", "return (\n");
        outside.write("secret.lua", "return 'secret'\n");
        outside.write("mod/x.lua", "return 'x'\n");
        link(outside.path() + "secret.lua", dir.path() + "linked.lua");
        // Here the link is a folder in the middle of the path: linkdir/x.lua ends in an ordinary
        // file, so looking at the last part alone would not find the link.
        link(outside.path() + "mod", dir.path() + "linkdir");
    }
    // Reports with ADD_FAILURE because the constructor calls it, where the ASSERT macros cannot be
    // used.
    static void link(const std::string& target, const std::string& at) {
        if (symlink(target.c_str(), at.c_str()) != 0) ADD_FAILURE() << "cannot link " << at;
    }
    RunResult run(const std::string& script, const std::vector<std::string>& args = {}) {
        // The folder paths go into single-quoted Lua strings, so they must hold no quote or
        // backslash.
        game.setMain(kProbeLua + "local game, outside = '" + game.dir().path() + "', '" +
                     outside.path() + "'\n" + script + "\nfunction onmainloop() end\n");
        return game.run(2, "", args);
    }
};

TEST(LuaSandbox, GameFilesLoadAndEverythingElseIsRefusedClearly) {
    SandboxGame sandbox;
    // helperRan is 2 on the third line because dofile and the called loadfile result ran the file,
    // while the last loadfile merely compiled it. dofile raises its refusal, hence the pcall,
    // whereas loadfile returns nil and the message. lib/../helper.lua is refused even though it
    // leads back into the game folder.
    const RunResult result = sandbox.run(R"lua(
        out(dofile("helper.lua"))
        out(loadfile("./helper.lua")("argument"))
        out(loadfile(game .. "helper.lua") ~= nil, helperRan)
        out(dofile("shebang.lua"))
        local mod = require("lib.mod")
        out(mod.value, mod.name)
        out(select(2, loadfile("broken.lua")):match("^broken.lua:2:") ~= nil)
        out(pcall(dofile, "../outside.lua"))
        out(loadfile("lib/../helper.lua"))
        out(loadfile("linked.lua"))
        out(loadfile("linkdir/x.lua"))
        out(select(2, loadfile(outside .. "secret.lua")) == "cannot open " .. outside .. "secret.lua: outside the game folder, which the sandbox refuses (zem --unsafe-lua allows it)")
        out(loadfile("missing.lua"))
        out(loadfile())
        out(package.loadlib("libc.so.6", "puts"))
        local ok, message = pcall(require, "linked")
        out(ok, message:find("no file './linked.lua' (refused by the sandbox)", 1, true) ~= nil,
            message:find("no native module 'linked': the sandbox loads no native code", 1, true) ~= nil)
        out(package.loaders[4])
        out(io, os, type(debug), (pcall(require, "debug")))
    )lua");
    // One entry for each out call, in order. The message naming the outside folder is compared
    // inside the script, as that path differs from run to run, and shows up here as a plain true.
    EXPECT_EQ(
        probeLines(result),
        (Lines{
            "'helper'",
            "'helper' 'argument'",
            "true 2",
            "'after the first line'",
            "42 'lib.mod'",
            "true",
            "false 'cannot open ../outside.lua: a path through '..', which the sandbox "
            "refuses (zem --unsafe-lua allows it)'",
            "nil 'cannot open lib/../helper.lua: a path through '..', which the sandbox "
            "refuses (zem --unsafe-lua allows it)'",
            "nil 'cannot open linked.lua: a symbolic link, which the sandbox does not follow "
            "(zem --unsafe-lua does)'",
            "nil 'cannot open linkdir/x.lua: a symbolic link, which the sandbox does not "
            "follow (zem --unsafe-lua does)'",
            "true",
            "nil 'cannot open missing.lua: No such file or directory'",
            "nil 'cannot read standard input: the sandbox reads only files of the game folder "
            "(zem --unsafe-lua allows it)'",
            "nil 'package.loadlib is disabled: the sandbox loads no native code (zem "
            "--unsafe-lua allows it)' 'absent'",
            "false true true",
            "nil",
            "nil nil 'function' false",
        }));
}

// Repeats what the test above sees refused or absent: a file outside the folder, a link to it,
// native loading, the fourth package loader, and io and os. Each must now work or be present.
TEST(LuaSandbox, UnsafeLuaGivesTheUnrestrictedLibrary) {
    SandboxGame sandbox;
    const RunResult result = sandbox.run(R"lua(
        out(dofile(outside .. "secret.lua"), dofile(game .. "linked.lua"))
        out(type(package.loadlib("libc.so.6", "puts")))  -- Found, never called.
        out(type(package.loaders[3]), type(package.loaders[4]))
        out(type(io.write), type(os.time), type(os.getenv), type(require("io").open))
        -- Lua's debug library is a module; the global stays the runtime's script function.
        out(type(require("debug").traceback), debug == require("debug"), debug("x"))
    )lua",
                                         {"--unsafe-lua"});
    // The last line keeps two things apart: require("debug") gives Lua's module with traceback,
    // while the global debug is a different value that can be called and returns true.
    EXPECT_EQ(probeLines(result),
              (Lines{"'secret' 'secret'", "'function'", "'function' 'function'",
                     "'function' 'function' 'function' 'function'", "'function' false true"}));
}
}  // namespace
