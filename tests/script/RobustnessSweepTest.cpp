// Every registered script function called with hostile argument lists, inside a frame
// and from an input callback (no screen): nothing may raise, crash or read outside a
// buffer (the sanitizer build runs this too), and the game goes on.
#include <gtest/gtest.h>

#include <cstring>

#include "script/ScriptFunction.h"
#include "support/TestGame.h"

namespace {
std::string sweepScript() {
    std::string names = "local names = {";
    for (const ScriptFunction& f : scriptFunctionTable()) {
        if (std::strcmp(f.name, "quit") == 0) continue;  // Would end the run early.
        names.append("\"").append(f.name).append("\",");
    }
    names += "}\n";
    return names + R"(
local nan = 0/0
local big = 1e300
local argsets = {
    {n = 0}, {n = 1}, {n = 3, nil, nil, nil},
    {n = 9, nan, nan, nan, nan, nan, nan, nan, nan, nan},
    {n = 9, big, big, big, big, big, big, big, big, big},
    {n = 9, -big, -big, -big, -big, -big, -big, -big, -big, -big},
    {n = 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {n = 7, 2147483648, 4294967296, -2147483649, 0.5, -0.5, 65536, 1999},
    {n = 7, "x", "y", "z", "w", "v", "u", "t"},
    {n = 5, {}, {}, {}, {}, {}},
    {n = 3, print, true, false},
    {n = 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {n = 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {n = 9, 0, "\0\255%s%n%d", 3, 4, 5, 6, 7, 8, 9},
    {n = 9, 5, 300, 400, 64, 64, 250, 250, 250, 250},
    {n = 6, 0, 16, 16, 100, 100, 100},
}
local failures = 0
local function sweep(where)
    for _, name in ipairs(names) do
        local f = _G[name]
        for i, set in ipairs(argsets) do
            local ok, err = pcall(f, unpack(set, 1, set.n))
            if not ok then
                failures = failures + 1
                addconsole("T:RAISED " .. where .. " " .. name .. " set " .. i .. ": " .. tostring(err))
            end
        end
    end
end
sweep("main")
local frames = 0
function onmainloop()
    frames = frames + 1
    if frames == 1 then sweep("frame") end
    if frames == 3 then addconsole("T:done " .. failures) end
end
function onstylusdown() sweep("callback") end
function onquit() sweep("quit") end
)";
}

// Also with --warn, whose checks read every argument of every call first.
TEST(RobustnessSweep, NoFunctionRaisesOrCrashesOnHostileArguments) {
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--warn"}}) {
        SCOPED_TRACE(options.empty() ? "plain" : "--warn");
        TestGame game;
        game.setMain(sweepScript());
        const RunResult r = game.run(6, "3 stylusdown 1 1\n", options);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.has("T:done 0")) << r.text();
        EXPECT_TRUE(r.startingWith("T:RAISED").empty()) << r.text();
    }
}
}  // namespace
