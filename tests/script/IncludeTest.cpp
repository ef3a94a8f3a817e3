// include driven by tiny games: how a name becomes an entry and a chunk name, the
// ignore list, nesting, and errors that keep what the script did before them.
#include <gtest/gtest.h>

#include "storage/ArchiveBytes.h"
#include "support/ScriptProbe.h"
#include "support/TestGame.h"

namespace {
// An entry that reports the chunk name Lua gives it, through the position of an error.
const std::string kTellChunk = R"lua(out(select(2, pcall(function() error("here") end))))lua";

TEST(Include, NameGivesEntryAndChunkName) {
    const struct {
        const char* argument;
        const char* entry;
        const char* chunk;
    } cases[] = {
        {"'level1'", "level1.zem", "LEVEL1.ZEM"},
        {"'LEVEL1.ZEM'", "LEVEL1.ZEM.zem", "LEVEL1.ZEM.ZEM"},
        {"'a.zemdata'", "a.zemdata", "A.ZEMDATA"},
        {"7", "7.zem", "7.ZEM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        TestGame game;
        game.addEntry(c.entry, kTellChunk);
        game.setMain(kProbeLua + "out(include(" + c.argument + "))");
        const RunResult result = game.run(2);
        EXPECT_EQ(probeLines(result),
                  (Lines{std::string("'[string \"") + c.chunk + "\"]:1: here'", "true"}));
        EXPECT_TRUE(result.has(std::string("SCRIPT ") + c.entry + " LOADED!"));
        EXPECT_TRUE(result.has(std::string("INF||SCRIPT ") + c.entry + " LOADED!"));
    }
}

TEST(Include, IgnoreListSkipsByUpperCaseChunkName) {
    TestGame game;
    game.setIni("[startup]\nignore_include_void=||A.ZEM||LEVEL1.ZEM||level3.zem||\n");
    game.addEntry("level1.zem", "out('level1 ran')");
    game.addEntry("level2.zem", "out('level2 ran')");
    game.setMain(kProbeLua +
                 "out(include('a'), include('level1'), include('level2'), include('level3'))");
    const RunResult result = game.run(2);
    EXPECT_EQ(probeLines(result), (Lines{"'level2 ran'", "true true true false"}));
    EXPECT_FALSE(result.has("SCRIPT level1.zem LOADED!"));
    EXPECT_FALSE(result.has("UNABLE TO INCLUDE a.zem"));
    EXPECT_TRUE(result.has("UNABLE TO INCLUDE level3.zem"));
    EXPECT_TRUE(result.has("ERR||UNABLE TO INCLUDE level3.zem"));
}

TEST(Include, NestedIncludesRunInPlace) {
    TestGame game;
    game.addEntry("outer.zem", "order = order .. ' outer(' include('inner') order = order .. ')'");
    game.addEntry("inner.zem", "order = order .. '<inner>'");
    // A script that includes itself stops at Lua's call depth limit, and every level
    // still returns to the one that included it.
    game.addEntry("self.zem",
                  "depth = (depth or 0) + 1 include('self') unwound = (unwound or 0) + 1");
    game.setMain(kProbeLua + R"lua(
        order = "main"
        include("outer")
        include("inner")
        out(order .. " end")
        out(include("self"), depth == unwound, depth > 10)
    )lua");
    const RunResult result = game.run(2);
    EXPECT_EQ(probeLines(result), (Lines{"'main outer(<inner>)<inner> end'", "true true true"}));
    EXPECT_EQ(result.count("SCRIPT inner.zem LOADED!"), 2);
}

TEST(Include, ErrorsReturnFalseAndKeepEarlierGlobals) {
    TestGame game;
    game.addEntry("runtime.zem", "before = 1 error('stop') after = 1");
    game.addEntry("syntax.zem", "x = = 1");
    game.addEntry("object.zem", "error({})");
    game.setMain(kProbeLua + R"lua(
        out(include("runtime"), before, after)
        out(include("syntax"), include("object"), include("missing"), include())
    )lua");
    const RunResult result = game.run(2);
    EXPECT_EQ(probeLines(result), (Lines{"false 1 nil", "false false false false"}));
    EXPECT_TRUE(result.has("SCRIPT runtime.zem NOT LOADED! [string \"RUNTIME.ZEM\"]:1: stop"));
    EXPECT_TRUE(result.has("ERR||SCRIPT runtime.zem NOT LOADED! [string \"RUNTIME.ZEM\"]:1: stop"));
    EXPECT_EQ(
        result.startingWith("SCRIPT syntax.zem NOT LOADED! [string \"SYNTAX.ZEM\"]:1:").size(), 1u);
    EXPECT_TRUE(result.has("SCRIPT object.zem NOT LOADED! (error object is not a string)"));
    EXPECT_TRUE(result.has("ERR||UNABLE TO INCLUDE missing.zem"));
    // The main script went on after every failure.
    EXPECT_TRUE(result.has("MAIN SCRIPT EXECUTED!"));
}
// The expansion's result is not examined: an entry that does not expand runs as an
// empty chunk.
TEST(Include, EntryThatDoesNotExpandRunsEmpty) {
    using namespace archive_bytes;
    TestGame game;
    const std::string script = kProbeLua + "out(include('bad'))";
    game.dir().write(
        "zem.dat", text(archiveOf({plainEntry("main.zem", script), unexpandableEntry("bad.zem")})));
    const RunResult result = game.run(2);
    EXPECT_EQ(probeLines(result), (Lines{"true"}));
    EXPECT_TRUE(result.has("INF||SCRIPT bad.zem LOADED!"));
}
}  // namespace
