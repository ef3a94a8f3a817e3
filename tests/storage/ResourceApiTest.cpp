// The text resource functions driven by tiny games: line splitting, byte ranges and
// their range errors, line mode, closing and a failed open.
#include <gtest/gtest.h>

#include "storage/ArchiveBytes.h"
#include "support/ScriptProbe.h"
#include "support/TestGame.h"

namespace {
// Runs small Lua scripts inside a test game and checks what openres, getres, getresline and
// closeres hand back, along with the lines they log. Each test stores entries in the game, builds
// a script behind kProbeLua, runs it and compares the values printed by out. The scripts share one
// current resource that openres replaces and closeres drops, so the order of calls inside a script
// decides the answers.
TEST(ResourceApi, SplitsLinesAtCrLfCrAndLf) {
    struct Case {
        std::string bytes;
        std::string lines;  // What the script prints: size, line count, then each line.
    };
    // CRLF counts as one break, while CR and LF alone count as one each: \r\n\n\r is three breaks
    // and gives three empty lines. A break at the very end adds no empty line after it, so
    // ab\r\ncd\r\n still has two.
    const Case cases[] = {
        {"ab\r\ncd", "6 2 'ab' 'cd'"},
        {"ab\r\ncd\r\n", "8 2 'ab' 'cd'"},
        {"a\n\nb", "4 3 'a' '' 'b'"},
        {"a\rb", "3 2 'a' 'b'"},
        {"x", "1 1 'x'"},
        {"", "0 0"},
        {"\r\n\n\r", "4 3 '' '' ''"},
        {"a\r\rb\n", "5 3 'a' '' 'b'"},
    };
    TestGame game;
    std::string script = kProbeLua + R"lua(
        local function dump(name)
            local size = openres(name, 1)
            local parts = {size, getresline()}
            for i = 0, getresline() - 1 do parts[#parts + 1] = getresline(i) end
            out(unpack(parts))
        end
    )lua";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = std::string("t") + std::to_string(i);
        game.addEntry(name, cases[i].bytes);
        script += "dump('" + name + "')\n";
    }
    game.setMain(script);
    const Lines lines = probeLines(game.run(2));
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_EQ(lines[i], cases[i].lines);
    }
}

TEST(ResourceApi, ByteRangesAndRangeErrors) {
    TestGame game;
    game.addEntry("ten", "0123456789");
    game.addEntry("zero", std::string("a\0b", 3), true);
    // The end of a range is exclusive: 2 to 5 gives 234, and 5 to 5 is a valid empty range. 11 to
    // 11 is refused although it is empty, because it starts past the 10 bytes. Fractions are cut,
    // so 2.9 to 4.9 reads 2 to 4.
    game.setMain(kProbeLua + R"lua(
        out(openres("ten"))
        out(getres(2, 5), getres(5, 5), getres(0, 10), getres(0, 11), getres(6, 5), getres(11, 11))
        out(getres(0), getres(1), getres(-1, 3), getres(2.9, 4.9))
        out(getresline(), getresline(0))
        out(openres("zero"), getres())
    )lua");
    const RunResult result = game.run(2);
    EXPECT_EQ(probeLines(result), (Lines{"10", "'234' '' '0123456789' false false false",
                                         "'' false false '23'", "0 false", "3 'a\\0b'"}));
    EXPECT_TRUE(result.has("GETRES: RANGE ERROR 0 - 11 (TOT: 10)"));
    EXPECT_TRUE(result.has("ERR||GETRES: RANGE ERROR 0 - 11 (TOT: 10)"));
    EXPECT_TRUE(result.has("GETRES: RANGE ERROR 6 - 5 (TOT: 10)"));
    // This comes from getres(1): a left-out end counts as 0, which also makes getres(0) an empty
    // string.
    EXPECT_TRUE(result.has("ERR||GETRES: RANGE ERROR 1 - 0 (TOT: 10)"));
    EXPECT_TRUE(result.has("ERR||GETRES: RANGE ERROR -1 - 3 (TOT: 10)"));
    EXPECT_TRUE(result.has("GETRESLINE: RANGE ERROR 0 - (TOT: 0)"));
}

TEST(ResourceApi, LineModeClosingAndFailedOpen) {
    TestGame game;
    game.addEntry("two", "ab\ncd");
    // In Lua 0 is true, so it turns line mode on; false and nil leave it off, and so does the
    // third argument given here. The failed open of missing also drops the resource opened just
    // before it: getres is then empty and closeres answers false.
    game.setMain(kProbeLua + R"lua(
        openres("two", 0); out(getresline(), getresline(1), getresline(2), getresline(-1))
        openres("two", 1, 1); out(getresline())
        openres("two", false); out(getresline())
        openres("two", nil); out(getresline())
        out(closeres(), closeres(), getres(), getresline(0), getresline())
        openres("two", 1); out(openres("missing", 1), getres(), getresline(), closeres())
        out(openres())
    )lua");
    const RunResult result = game.run(2);
    EXPECT_EQ(probeLines(result), (Lines{"2 'cd' false false", "0", "0", "0",
                                         "true false '' false 0", "false '' 0 false", "false"}));
    EXPECT_TRUE(result.has("GETRESLINE: RANGE ERROR 2 - (TOT: 2)"));
    EXPECT_TRUE(result.has("ERR||GETRESLINE: RANGE ERROR -1 - (TOT: 2)"));
    EXPECT_TRUE(result.has("OPENRES: UNABLE TO EXTRACT RESOURCE FILE missing!"));
    EXPECT_TRUE(result.has("ERR||OPENRES: UNABLE TO EXTRACT RESOURCE FILE missing!"));
}
// An entry that is found but does not expand opens as an empty resource: size 0, no
// lines, and it is current (closeres answers true). The resource before it is gone.
TEST(ResourceApi, EntryThatDoesNotExpandOpensEmpty) {
    using namespace archive_bytes;
    TestGame game;
    const std::string script = kProbeLua + R"lua(
        openres("two", 1)
        out(openres("bad", 1), getres(), getresline(), getresline(0), closeres())
    )lua";
    // The script sits in main.zem of the same archive, because this test writes zem.dat itself and
    // does not call setMain.
    game.dir().write("zem.dat",
                     text(archiveOf({plainEntry("main.zem", script), plainEntry("two", "ab\ncd"),
                                     unexpandableEntry("bad")})));
    const RunResult result = game.run(2);
    EXPECT_EQ(probeLines(result), (Lines{"0 '' 0 false true"}));
    EXPECT_FALSE(result.has("OPENRES: UNABLE TO EXTRACT RESOURCE FILE bad!"));
}
}  // namespace
