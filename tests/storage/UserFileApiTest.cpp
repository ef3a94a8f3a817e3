// The user data file functions driven by tiny games, with the files checked on disk:
// appending, reading modes, descriptors, short reads and names that are refused.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/ScriptProbe.h"
#include "support/TestGame.h"

namespace {
// The probe code goes first because the scripts report through its out(). The game runs to its end
// here, so files it needs must be written before the call.
RunResult runScript(TestGame& game, const std::string& script) {
    game.setMain(kProbeLua + script);
    return game.run(2);
}

TEST(UserFileApi, AppendingNeverTruncatesAndOtherModesRead) {
    TestGame game;
    const RunResult result = runScript(game, R"lua(
        local d = openfile("data", "w")
        out(d, writefile(d, "ab"), writefile(d, "cd"), readfile(d, 1), readfile(d, 0), writefile(d, ""))
        closefile(d)
        d = openfile("data", "r")
        out(readfile(d, 4), writefile(d, "x"))
        closefile(d)
        d = openfile("data", "write")
        out(writefile(d, "e\0zz"))  -- written up to the zero byte
        closefile(d)
        for _, mode in ipairs({"WRITE", "W", ""}) do
            d = openfile("data", mode)
            out(mode, writefile(d, "y"), readfile(d, 5))
            closefile(d)
        end
        d = openfile("fresh", "rb")
        out(readfile(d, 1), readfile(d, 0), fileexists("fresh"))
        closefile(d)
    )lua");
    // Descriptor 0 opened with "w" takes both writes and an empty one but refuses reads, even of
    // zero bytes. In this test only "w" and "write" allow writing: "WRITE", "W" and an empty mode
    // open for reading, as "r" does.
    EXPECT_EQ(probeLines(result), (Lines{"0 true true false false true", "'abcd' false", "true",
                                         "'WRITE' false 'abcde'", "'W' false 'abcde'",
                                         "'' false 'abcde'", "false '' true"}));
    // "ab" and "cd" come from the first open and "e" from the later one, whose text stops at its
    // zero byte. Neither reopening nor the refused "y" writes changed what was there.
    EXPECT_EQ(game.dir().read("userdata/data.zemff"), "abcde");
    // Opening a missing file for reading creates it empty. That is why reading one byte gives
    // false, reading none gives '' and fileexists gives true.
    EXPECT_TRUE(game.dir().exists("userdata/fresh.zemff"));
    EXPECT_EQ(game.dir().read("userdata/fresh.zemff"), "");
    EXPECT_TRUE(result.has("OPENED FILE DESCRIPTOR: 0"));
}

TEST(UserFileApi, TenDescriptorsLowestFirst) {
    TestGame game;
    const RunResult result = runScript(game, R"lua(
        local got = {}
        for i = 0, 9 do got[#got + 1] = openfile("f" .. i, "w") end
        out(table.concat(got, ","), openfile("f10", "w"))
        out(writefile(9, "nine"), closefile(1), openfile("again", "w"), openfile("more", "w"))
        out(closefile(10), closefile(-1), closefile(5), closefile(5))
        out(readfile(10, 1), readfile(-1, 1), writefile(10, "x"), writefile(-1, "x"))
    )lua");
    // Closing 1 makes it the lowest free number, so "again" gets it and "more" finds the table
    // full. Descriptor 5 closes once, and its second close fails like the out-of-range 10 and -1.
    EXPECT_EQ(probeLines(result), (Lines{"'0,1,2,3,4,5,6,7,8,9' false", "true true 1 false",
                                         "false false true false", "false false false false"}));
    EXPECT_EQ(result.count("OPENFILE - UNABLE TO OPEN FILE f10"), 1);
    EXPECT_TRUE(result.has("ERR||OPENFILE - UNABLE TO OPEN FILE f10"));
    EXPECT_TRUE(result.has("OPENFILE - UNABLE TO OPEN FILE more"));
    for (const char* bad : {"10", "-1"}) {
        EXPECT_TRUE(result.has(std::string("CLOSEFILE - UNABLE TO CLOSE FILE ") + bad));
        EXPECT_TRUE(result.has(std::string("ERR||CLOSEFILE - UNABLE TO CLOSE FILE ") + bad));
    }
    EXPECT_TRUE(result.has("ERR||CLOSEFILE - UNABLE TO CLOSE FILE 5"));
    EXPECT_TRUE(game.dir().exists("userdata/again.zemff"));
    // The table was full, so the refused open must not leave an empty file behind, even in write
    // mode.
    EXPECT_FALSE(game.dir().exists("userdata/f10.zemff"));
    // Descriptor 9 kept working beside the refused eleventh open; the files still open
    // at the end were closed (and flushed) with the host.
    EXPECT_EQ(game.dir().read("userdata/f9.zemff"), "nine");
}

TEST(UserFileApi, ShortReadConsumesTheRest) {
    TestGame game;
    // The length is given because a string built from the bare literal would end at the zero byte,
    // after "ab".
    game.dir().write("userdata/s.zemff", std::string("ab\0cdef", 7));
    const RunResult result = runScript(game, R"lua(
        local d = openfile("s", "r")
        -- A count far beyond the file costs no memory for bytes that are not there.
        out(readfile(d, 3), readfile(d, -1), readfile(d, 2), readfile(d, 1e12), readfile(d, 1), readfile(d, 0))
        out(deletefile("s"), fileexists("s"), deletefile("s"), fileexists("never"))
    )lua");
    // Of the 7 bytes the first read takes 3, the count -1 takes none and the next read takes "cd".
    // The huge read finds only "ef", answers false and still uses them up, so one more byte fails
    // while zero bytes give ''. Deleting works although the descriptor is still open.
    EXPECT_EQ(probeLines(result),
              (Lines{"'ab\\0' false 'cd' false false ''", "true false false false"}));
    EXPECT_FALSE(game.dir().exists("userdata/s.zemff"));
}

// A name that could reach outside userdata/ opens, finds and deletes nothing.
TEST(UserFileApi, NamesThatLeaveTheUserFolderAreRefused) {
    TestGame game;
    // This is the file that "../victim" would reach from userdata/. Like sub/inner below, it
    // really exists, so a false answer means the name was refused and not that nothing was found.
    game.dir().write("victim.zemff", "keep");
    game.dir().write("userdata/sub/inner.zemff", "keep");
    const RunResult result = runScript(game, R"lua(
        for _, name in ipairs({"../victim", "sub/inner", "sub\\inner", "..", ".", "a\0b", string.rep("n", 300)}) do
            out(openfile(name, "w"), openfile(name, "r"), fileexists(name), deletefile(name))
        end
        out(openfile("", "w"))
    )lua");
    const Lines lines = probeLines(result);
    // Seven names give one line each, and the final open with an empty name gives the eighth.
    ASSERT_EQ(lines.size(), 8u);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(lines[i], "false false false false") << "name " << i;
    // An empty name is accepted in write mode. It gets descriptor 0, which shows that none of the
    // fourteen refused opens kept a descriptor.
    EXPECT_EQ(lines[7], "0");
    EXPECT_TRUE(result.has("UNABLE TO OPEN FILE DESCRIPTOR: 0"));
    EXPECT_TRUE(result.has("ERR||OPENFILE - UNABLE TO OPEN FILE ../victim"));
    EXPECT_EQ(game.dir().read("victim.zemff"), "keep");
    EXPECT_EQ(game.dir().read("userdata/sub/inner.zemff"), "keep");
    // The name ".." with the suffix .zemff added would give this file.
    EXPECT_FALSE(game.dir().exists("userdata/...zemff"));
    // A name cut at its zero byte would turn "a\0b" into this file.
    EXPECT_FALSE(game.dir().exists("userdata/a.zemff"));
}
// Reads longer than one piece grow their string as the bytes come, and end exactly.
TEST(UserFileApi, LongReadsAreExact) {
    TestGame game;
    std::string bytes;
    // The letter at each position follows from its index, so a piece lost, repeated or misplaced
    // during the read breaks the pattern. The script's copy has 26 * 5800 = 150800 letters, enough
    // for the 100000 compared.
    for (int i = 0; i < 150000; ++i) bytes += static_cast<char>('a' + i % 26);
    game.dir().write("userdata/big.zemff", bytes);
    const RunResult result = runScript(game, R"lua(
        local d = openfile("big", "r")
        local first = readfile(d, 100000)
        local expected = string.rep("abcdefghijklmnopqrstuvwxyz", 5800)
        out(#first, first == expected:sub(1, 100000), readfile(d, 50001), readfile(d, 1))
    )lua");
    // After 100000 bytes 50000 are left, so asking for 50001 is one too many: it gives false and
    // uses up the rest, and the last read finds nothing.
    EXPECT_EQ(probeLines(result), (Lines{"100000 true false false"}));
}

// Links placed in userdata/, to a file outside it and to a file that does not exist
// there yet: no function reads, writes, creates or removes anything through them, and
// the links stay as they are.
TEST(UserFileApi, LinksInTheUserFolderLeadNowhere) {
    TestGame game;
    const TempDir& dir = game.dir();
    dir.write("outside/secret", "[s]\nk=secret\n");
    // Writing this file creates userdata/, which must exist before links can be placed in it.
    dir.write("userdata/.keep", "");
    const auto link = [&](const std::string& name, const std::string& target) {
        ASSERT_EQ(symlink((dir.path() + target).c_str(), (dir.path() + "userdata/" + name).c_str()),
                  0);
    };
    link("toSecret.zemff", "outside/secret");
    // The target does not exist, so an open that followed the link and created the file would make
    // outside/new.
    link("dangling.zemff", "outside/new");
    // The delete gets a link of its own, so its result does not depend on the opens and settings
    // tried on the other two.
    link("removed.zemff", "outside/secret");
    const RunResult result = runScript(game, R"lua(
        for _, name in ipairs({"toSecret", "dangling"}) do
            out(name, openfile(name, "r"), openfile(name, "w"), fileexists(name))
        end
        openconfig("toSecret")
        out(readconfigstring("s", "k", "none"))
        writeconfigstring("s", "k", "mine")
        out(closeconfig())
        openconfig("dangling"); out(closeconfig())
        out(deletefile("removed"), fileexists("removed"))
    )lua");
    // fileexists is false even where the target exists, and settings opened through a link read as
    // empty, so the default 'none' comes back. Closing "dangling" answers false although no key
    // was set.
    EXPECT_EQ(probeLines(result),
              (Lines{"'toSecret' false false false", "'dangling' false false false", "'none'",
                     "false", "false", "false false"}));
    EXPECT_EQ(dir.read("outside/secret"), "[s]\nk=secret\n");
    EXPECT_FALSE(dir.exists("outside/new"));
    for (const char* name : {"toSecret", "dangling", "removed"}) {
        SCOPED_TRACE(name);
        struct stat st {};
        // lstat looks at the link itself. stat would follow it and fail on the dangling one.
        ASSERT_EQ(lstat((dir.path() + "userdata/" + name + ".zemff").c_str(), &st), 0);
        // A save that put a new file in the link's place would leave the outside file intact but
        // fail here.
        EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
}

// A file of the user folder that has another name (a hard link, here to a file outside)
// is read, but appending, saving settings into it and deleting it all answer false.
TEST(UserFileApi, HardLinkedFilesAreReadOnly) {
    TestGame game;
    const TempDir& dir = game.dir();
    dir.write("outside/rc", "[s]\nk=outside\n");
    dir.write("userdata/.keep", "");
    // Both names now lead to the same file, so a write in place through either would show in both.
    ASSERT_EQ(link((dir.path() + "outside/rc").c_str(), (dir.path() + "userdata/rc.zemff").c_str()),
              0);
    const RunResult result = runScript(game, R"lua(
        local d = openfile("rc", "r")
        out(readfile(d, 5), closefile(d), openfile("rc", "w"))
        openconfig("rc")
        out(readconfigstring("s", "k"))
        writeconfigstring("s", "k", "mine")
        out(closeconfig(), deletefile("rc"), fileexists("rc"))
    )lua");
    // The five bytes read are "[s]", the newline, shown as \10, and "k". The descriptor is closed
    // before the write open, so that refusal is not due to the file being in use.
    EXPECT_EQ(probeLines(result),
              (Lines{"'[s]\\10k' true false", "'outside'", "false false true"}));
    EXPECT_EQ(dir.read("outside/rc"), "[s]\nk=outside\n");
    // Checked as well as the outside name, because a save that replaced the file would change only
    // this one.
    EXPECT_EQ(dir.read("userdata/rc.zemff"), "[s]\nk=outside\n");
}
}  // namespace
