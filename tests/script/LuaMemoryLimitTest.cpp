// The memory of a game's scripts, through the real runtime: past the limit an allocation
// fails as Lua's catchable "not enough memory", garbage does not count, a game that keeps
// running out is stopped with exit 1, and memory that really runs out (an address-space
// limit) ends the run with its line and exit 1 instead of nothing at all.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/ChildProcess.h"
#include "support/Program.h"
#include "support/TestGame.h"

namespace {
void layGame(const TempDir& dir, const std::string& main) {
    std::string error;
    ASSERT_TRUE(writeArchive(dir.path() + "zem.dat", {{"main.zem", bytesOf(main), false}}, error))
        << error;
}

// Lua that grows the table `t` by strings of about a MiB each, every one of another length
// so that Lua's string table never compares two of them.
const std::string kGrow = "t[#t + 1] = mib:sub(#t + 1)";
const std::string kMib = "local mib = string.rep('x', 2^20)\n";

// The lines with the place of a stop as main.zem:N: a stopped retry loop may be caught in
// either of its lines.
std::vector<std::string> withoutLineNumbers(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        const size_t at = line.find("main.zem:");
        if (at == line.npos) continue;
        const size_t digits = at + 9;
        const size_t end = std::min(line.find_first_not_of("0123456789", digits), line.size());
        line = line.substr(0, digits) + "N" + line.substr(end);
    }
    return lines;
}

std::string limitLine(int mebibytes) {
    return "zem: not enough memory: the game's scripts reached their limit of " +
           std::to_string(mebibytes) + " MiB (zem --memory MiB sets it)";
}

TEST(LuaMemoryLimit, PastTheLimitTheScriptFailsAndAGameThatKeepsFailingIsStopped) {
    struct Case {
        const char* name;
        std::string main;
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> lines;
    };
    const std::string kept =
        "zem: stopped: the game's scripts kept running out of memory (the "
        "limit is 32 MiB; zem --memory MiB sets it)";
    const Case cases[] = {
        {"the main chunk grows a table, at the default limit",
         kMib + "local t = {}\nwhile true do " + kGrow + " end\n",
         {},
         1,
         {limitLine(1024)}},
        {"every frame runs out",
         kMib + "t = {}\nfunction onmainloop() while true do " + kGrow + " end end\n",
         {"--memory", "32"},
         1,
         {limitLine(32), kept, "zem: that error happened 1 more time: " + limitLine(32).substr(5)}},
        {"the game catches the error and tries again",
         kMib + "local function grow() " + kGrow + " end\nfunction onmainloop()\n  t = {}\n" +
             "  while true do pcall(grow) end\nend\n",
         {"--memory", "32"},
         1,
         {"zem: stopped: main.zem:N kept running out of memory (the limit is 32 MiB; zem "
          "--memory MiB sets it)"}},
        {"garbage is not held against the game",
         kMib + "function onmainloop()\n  local t = {}\n  for i = 1, 20 do t[i] = mib:sub(i) end\n"
                "end\n",
         {"--memory", "32"},
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        layGame(dir, c.main);
        // No time limit: filling a gibibyte may take a loaded machine longer than the
        // headless default, and only the memory limit is under test here.
        std::vector<std::string> args = {"--headless", "--frames", "40", "--frame-timeout", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(dir.path());
        const ProgramResult r = runProgram("zem", args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(withoutLineNumbers(r.errLines()), c.lines);
    }
}

TEST(LuaMemoryLimit, TheScriptMayCatchTheFailureAndGoOn) {
    TestGame game;
    game.setMain(
        "local ok, e = pcall(string.rep, 'x', 2^26)\n"
        "addconsole('T:' .. tostring(ok) .. ' ' .. e)\n"
        "function onmainloop() addconsole('T:frame ' .. #string.rep('y', 1000)) end\n");
    const RunResult r = game.run(3, "", {"--memory", "32"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.startingWith("T:"), (std::vector<std::string>{"T:false not enough memory",
                                                              "T:frame 1000", "T:frame 1000"}));
}

// An address-space limit cannot be combined with the sanitizers' shadow memory.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kAddressLimitWorks = false;
#else
constexpr bool kAddressLimitWorks = true;
#endif

TEST(LuaMemoryLimit, MemoryThatReallyRunsOutEndsTheRunWithItsLine) {
    if (!kAddressLimitWorks)
        GTEST_SKIP() << "an address-space limit needs a build without sanitizers";
    TempDir dir;
    // Small tables in a global, so that nothing is garbage when memory runs out and the
    // report needs the reserve.
    layGame(dir, "t = {}\nlocal i = 0\nwhile true do i = i + 1 t[i] = {i} end\n");
    const std::string command = "ulimit -v 262144 && exec " ZEM_BINARY_DIR
                                "/zem --headless --frames 3 --memory 4096 --log " +
                                dir.path();
    ChildProcess zem({"/bin/sh", "-c", command}, dir.path() + "stderr.txt");
    ASSERT_TRUE(zem.started());
    EXPECT_EQ(zem.exitCode(), 1);
    const std::string err = dir.read("stderr.txt");
    EXPECT_NE(err.find("error: MAIN SCRIPT NOT EXECUTED! not enough memory\n"), err.npos) << err;
    EXPECT_NE(err.find("zem: not enough memory: the system has no more for the game (its scripts "
                       "held "),
              err.npos)
        << err;
}
}  // namespace
