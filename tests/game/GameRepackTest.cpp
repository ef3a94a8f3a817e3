// Repacking through the platform's way of running programs: the tool is asked for the
// new pack beside the old archive, which it replaces only when the tool succeeds; its
// warnings and its error come back apart; a platform that cannot run programs (a
// browser) keeps the old archive and says the tool cannot run.
#include <gtest/gtest.h>

#include <fstream>

#include "game/GameRepack.h"
#include "support/TestGame.h"

namespace {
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
}  // namespace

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
        EXPECT_FALSE(game.exists("zem.dat.new"));
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
        EXPECT_EQ(warnings, c.warnings);
        if (c.hasProcesses) {
            ASSERT_EQ(processes.asked.size(), 6u);
            EXPECT_EQ(processes.asked[0], archiveToolPath());
            EXPECT_EQ(std::vector<std::string>(processes.asked.begin() + 1, processes.asked.end()),
                      (std::vector<std::string>{"create", "--game", "/src/", "--",
                                                game.path() + "zem.dat.new"}));
        }
    }
}
