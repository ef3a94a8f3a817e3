// Repacking a watched game's source folder into its zem.dat: the archive takes the new
// pack whole when the archive tool succeeds, and stays byte for byte when it fails, with
// nothing left beside it either way; the tool runs through the platform's process start,
// its warnings and its error come back apart, and a platform that cannot run programs (a
// browser) keeps the old archive and says the tool cannot run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/GameRepack.h"
#include "platform/posix/PosixProcesses.h"
#include "support/TestGame.h"
#include "tools/ZempackRun.h"

namespace {

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Runs nothing: writes the pack it is asked for when told to succeed, and answers as told.
class ScriptedProcesses : public ProcessStart {
  public:
    Outcome answer;
    std::vector<std::string> asked;
    Outcome run(const std::vector<std::string>& args) override {
        asked = args;
        if (answer.succeeded) {
            std::ofstream pack(args.back(), std::ios::binary);
            pack << "new pack";
        }
        return answer;
    }
};

TEST(GameRepack, ReplacesTheArchiveOnlyWhenThePackSucceeds) {
    TempDir dir;
    dir.write("src/main.zem", "print 1");
    dir.write("game/zem.dat", "old archive");
    const std::string source = dir.path() + "src", game = dir.path() + "game/";
    std::string error;
    std::vector<std::string> warnings;
    PosixProcesses processes;

    ASSERT_TRUE(repackGame(source, game, &processes, error, warnings)) << error;
    const std::vector<PackedEntry> entries = archiveEntries(game + "zem.dat");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "main.zem");
    EXPECT_EQ(entries[0].content, "print 1");
    EXPECT_EQ(namesIn(game), std::vector<std::string>{"zem.dat"});

    const std::string packed = dir.read("game/zem.dat");
    dir.write("src/broken.png", "not a picture");
    EXPECT_FALSE(repackGame(source, game, &processes, error, warnings));
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
    EXPECT_EQ(dir.read("game/zem.dat"), packed);
    EXPECT_EQ(namesIn(game), std::vector<std::string>{"zem.dat"});
}

TEST(GameRepack, ThroughThePlatformsProcessesOrWithoutThem) {
    struct Case {
        const char* name;
        bool hasProcesses;
        bool ran, succeeded;  // The tool's outcome, with its error output:
        const char* errors;
        bool packed;
        std::string archive;
        std::string error;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"success",
         true,
         true,
         true,
         "zempack: warning: left out a link\n",
         true,
         "new pack",
         "",
         {"left out a link"}},
        {"tool fails",
         true,
         true,
         false,
         "zempack: warning: w\nzempack: no such folder\n",
         false,
         "old pack",
         "zempack: no such folder",
         {"w"}},
        {"tool fails silently", true, true, false, "", false, "old pack", "packing failed", {}},
        {"tool cannot start", true, false, false, "", false, "old pack", "cannot run", {}},
        {"no processes", false, false, false, "", false, "old pack", "cannot run", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir game;
        game.write("zem.dat", "old pack");
        ScriptedProcesses processes;
        processes.answer = {c.ran, c.succeeded, c.errors};
        std::string error;
        std::vector<std::string> warnings;
        const bool packed = repackGame("/src/", game.path(), c.hasProcesses ? &processes : nullptr,
                                       error, warnings);
        EXPECT_EQ(packed, c.packed);
        EXPECT_EQ(game.read("zem.dat"), c.archive);
        EXPECT_EQ(namesIn(game.path()), std::vector<std::string>{"zem.dat"});
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
        EXPECT_EQ(warnings, c.warnings);
        if (c.hasProcesses) {
            EXPECT_EQ(processes.asked,
                      (std::vector<std::string>{archiveToolPath(), "create", "--game", "/src/",
                                                "--", game.path() + "zem.dat"}));
        }
    }
}

}  // namespace
