// Code is text: every way a game can load code refuses a precompiled chunk in the
// sandbox, with its message, and runs it under --unsafe-lua; a damaged precompiled chunk,
// which Lua would run unchecked, never gets that far.
#include <gtest/gtest.h>

#include <string>

#include "support/LuaBytecode.h"
#include "support/Program.h"
#include "support/ScriptProbe.h"
#include "support/TestGame.h"

namespace {
const std::string kRefusalTail =
    " is precompiled Lua, which can escape the sandbox; run it with --unsafe-lua if you "
    "trust it";

struct Route {
    const char* name;
    const char* lua;      // Writes one probe line.
    std::string sandbox;  // That line in the sandbox.
    std::string unsafe;   // Under --unsafe-lua; empty: not run there.
};

const Route kRoutes[] = {
    {"loadstring", "local f, e = loadstring(dumped)\nout(f and f() or e)",
     "'the chunk" + kRefusalTail + "'", "'ran'"},
    {"load, the chunk in two pieces",
     "local n = 0\n"
     "local f, e = load(function() n = n + 1\n"
     "  return n == 1 and dumped:sub(1, 1) or n == 2 and dumped:sub(2) or nil end)\n"
     "out(f and f() or e, n)",
     "'the chunk" + kRefusalTail + "' 1", "'ran' 2"},
    {"loadfile", "local f, e = loadfile(game .. 'chunk.luac')\nout(f and f() or e)",
     "'$Gchunk.luac" + kRefusalTail + "'", "'ran'"},
    // What a game writes into its user folder is no way round either.
    {"dofile", "out(pcall(dofile, game .. 'userdata/chunk.zemff'))",
     "false '$Guserdata/chunk.zemff" + kRefusalTail + "'", "true 'ran'"},
    {"require", "package.path = game .. '?.lua'\nout(pcall(require, 'mod'))",
     "false 'error loading module 'mod' from file '$Gmod.lua':\\10\\9$Gmod.lua" + kRefusalTail +
         "'",
     "true 'ran'"},
    {"include", "out(include('level'), levelRan)", "false nil", "true 'ran'"},
    // Lua reads any chunk that starts with ESC as precompiled, and trusts what follows.
    {"damaged chunk", "out(loadstring(dumped:sub(1, 12) .. string.rep('\\255', 64)))",
     "nil 'the chunk" + kRefusalTail + "'", ""},
    {"text still loads", "out(loadstring('return 1 + 1')(), load(function() end) ~= nil)", "2 true",
     "2 true"},
};

// `$G` in an expected line stands for the game folder (with its trailing '/').
std::string expand(std::string line, const std::string& dir) {
    for (size_t at = line.find("$G"); at != std::string::npos; at = line.find("$G"))
        line.replace(at, 2, dir);
    return line;
}

RunResult runRoutes(TestGame& game, const std::vector<std::string>& args) {
    const std::string chunk = precompiledLua("return 'ran'");
    game.dir().write("chunk.luac", chunk);
    game.dir().write("userdata/chunk.zemff", chunk);
    game.dir().write("mod.lua", chunk);
    game.addEntry("level.zem", precompiledLua("levelRan = 'ran'"));
    std::string main = kProbeLua + "local game = '" + game.dir().path() +
                       "'\nlocal dumped = string.dump(function() return 'ran' end)\n";
    for (const Route& route : kRoutes)
        if (args.empty() || !route.unsafe.empty()) main += std::string(route.lua) + "\n";
    game.setMain(main + "function onmainloop() end\n");
    return game.run(2, "", args);
}

TEST(PrecompiledChunks, EveryLoadingRouteRefusesThemInTheSandbox) {
    for (const bool unsafe : {false, true}) {
        SCOPED_TRACE(unsafe ? "--unsafe-lua" : "sandbox");
        TestGame game;
        const RunResult result = runRoutes(
            game, unsafe ? std::vector<std::string>{"--unsafe-lua"} : std::vector<std::string>{});
        const Lines lines = probeLines(result);
        size_t at = 0;
        for (const Route& route : kRoutes) {
            if (unsafe && route.unsafe.empty()) continue;
            SCOPED_TRACE(route.name);
            ASSERT_LT(at, lines.size()) << result.text();
            EXPECT_EQ(lines[at++],
                      expand(unsafe ? route.unsafe : route.sandbox, game.dir().path()));
        }
        EXPECT_EQ(at, lines.size()) << result.text();
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.has("SCRIPT level.zem NOT LOADED! level.zem" + kRefusalTail), !unsafe);
    }
}

// The main script itself, through the real executable: refused with one line and exit 1,
// whether it is a good chunk or a damaged one; --unsafe-lua runs the good one.
TEST(PrecompiledChunks, PrecompiledMainScriptDoesNotStart) {
    const std::string good = precompiledLua("function onmainloop() end\n");
    struct Case {
        const char* name;
        std::string main;
        std::vector<std::string> args;
        std::vector<std::string> stderrLines;
        int exitCode;
    };
    const Case cases[] = {
        {"precompiled", good, {}, {"zem: main.zem" + kRefusalTail}, 1},
        {"damaged precompiled",
         good.substr(0, 12) + std::string(200, '\xff'),
         {},
         {"zem: main.zem" + kRefusalTail},
         1},
        {"precompiled under --unsafe-lua", good, {"--unsafe-lua"}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string error;
        ASSERT_TRUE(
            writeArchive(dir.path() + "zem.dat", {{"main.zem", bytesOf(c.main), false}}, error))
            << error;
        std::vector<std::string> args = {"--headless", "--frames", "3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(dir.path());
        const ProgramResult r = runProgram("zem", args);
        EXPECT_EQ(r.errLines(), c.stderrLines) << r.err;
        EXPECT_EQ(r.exitCode, c.exitCode);
    }
}
}  // namespace
