// The config functions driven by tiny games, with the settings files checked on disk:
// encoding keys, the runtime's own zem.ini, when changes reach the disk, and the
// calls made without a current settings file.
#include <gtest/gtest.h>

#include "support/ScriptProbe.h"
#include "support/TestGame.h"

namespace {
RunResult runScript(TestGame& game, const std::string& script) {
    game.setMain(kProbeLua + script);
    return game.run(2);
}

// Section "s", key "k", value "42". With key 1 each of the first bytes of a text is
// masked with 1 << (position + 1): s^2 = 113, k^2 = 105, '4'^2 = 54, '2'^4 = 54.
TEST(ConfigApi, EncodingKeyIsTheLowByteOfTheKeyNumber) {
    const std::string encoded = "[113]\n105=054054\n\n";
    const std::string plain = "[s]\nk=42\n\n";
    const struct {
        const char* keyArgument;
        std::string file;
    } cases[] = {
        {"1", encoded}, {"257", encoded}, {"-255", encoded}, {"1.9", encoded},
        {"256", plain}, {"0", plain},     {"nil", plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyArgument);
        TestGame game;
        const RunResult result = runScript(game, std::string("out(openconfig('cfg', ") +
                                                     c.keyArgument + R"lua())
            out(writeconfigstring("s", "k", "42"), closeconfig())
            openconfig("cfg", )lua" + c.keyArgument + R"lua()
            out(readconfigstring("s", "k", "none"))
        )lua");
        EXPECT_EQ(probeLines(result), (Lines{"true", "true true", "'42'"}));
        EXPECT_EQ(game.dir().read("userdata/cfg.zemff"), c.file);
    }
}

TEST(ConfigApi, AnotherKeyReadsOtherTexts) {
    TestGame game;
    game.dir().write("userdata/cfg.zemff", "[113]\n105=054054\n\n");
    // With key 2 the masks are 4 and 8: 113^4 = 'u', 105^4 = 'm', 54^4 = '2', 54^8 = '>'.
    const RunResult result = runScript(game, R"lua(
        openconfig("cfg", 2)
        out(readconfigstring("s", "k", "none"), readconfigstring("u", "m", "none"))
        openconfig("cfg")
        out(readconfigstring("113", "105"))
    )lua");
    EXPECT_EQ(probeLines(result), (Lines{"'none' '2>'", "'054054'"}));
}

TEST(ConfigApi, ZemIniInAnyCaseIsTheRuntimesOwnFile) {
    TestGame game;
    game.setIni("[startup]\nfps=30\n");
    const RunResult result = runScript(game, R"lua(
        out(openconfig("ZeM.InI", 7), readconfignumber("startup", "fps"))
        writeconfigstring("startup", "x", "1")
        closeconfig()
    )lua");
    EXPECT_EQ(probeLines(result), (Lines{"true 30"}));
    EXPECT_EQ(game.dir().read("zem.ini"), "[startup]\nx=1\nfps=30\n\n");
    EXPECT_FALSE(game.dir().exists("userdata/ZeM.InI.zemff"));
}

// A settings file and a user data file of one name are one file, so the script itself
// can watch what is on disk.
TEST(ConfigApi, ChangesReachTheDiskAtCloseOrReplacement) {
    TestGame game;
    const RunResult result = runScript(game, R"lua(
        local function onDisk(name)
            local d, bytes = openfile(name, "r"), ""
            while true do
                local b = readfile(d, 1)
                if not b then break end
                bytes = bytes .. b
            end
            closefile(d)
            return bytes
        end
        openconfig("a")
        writeconfignumber("n", "up", 3.9)
        writeconfignumber("n", "down", -2.5)
        writeconfigstring("n", "text", "3.9")
        out(onDisk("a"), readconfignumber("n", "up"), readconfignumber("n", "text"), readconfigstring("n", "down"))
        out(readconfignumber("n", "absent"), readconfignumber("n", "absent", 7.7), readconfigstring("n", "absent"))
        openconfig("b")
        out(onDisk("a"))
        writeconfigstring("x", "y", "z")
    )lua");
    EXPECT_EQ(probeLines(result),
              (Lines{"'' 3 3 '-2'", "0 7 ''", "'[n]\\10text=3.9\\10down=-2\\10up=3\\10\\10'"}));
    // The file still current at the end was written when the host went away.
    EXPECT_EQ(game.dir().read("userdata/b.zemff"), "[x]\ny=z\n\n");
}

TEST(ConfigApi, WithoutASettingsFile) {
    TestGame game;
    game.dir().write("outside.zemff", "[s]\nk=v\n\n");
    const RunResult result = runScript(game, R"lua(
        out(closeconfig())
        out(writeconfignumber("s", "k", 1), writeconfigstring("s", "k", "v"),
            readconfignumber("s", "k"), readconfigstring("s", "k"))
        openconfig("fine")
        out(openconfig("../outside"), readconfigstring("s", "k"), openconfig("a/b"), openconfig(string.rep("n", 300)))
    )lua");
    EXPECT_EQ(probeLines(result),
              (Lines{"true", "false false false false", "false false false false"}));
    for (const char* name :
         {"WRITECONFIGNUMBER", "WRITECONFIGSTRING", "READCONFIGNUMBER", "READCONFIGSTRING"}) {
        EXPECT_TRUE(result.has(std::string(name) + ": SETTINGS FILE NOT OPENED"));
        EXPECT_TRUE(result.has(std::string("ERR||") + name + ": SETTINGS FILE NOT OPENED"));
    }
    // A refused name still closed (and so wrote) the file that was current before it.
    EXPECT_TRUE(game.dir().exists("userdata/fine.zemff"));
    EXPECT_EQ(game.dir().read("outside.zemff"), "[s]\nk=v\n\n");
}
}  // namespace
