// The windowed path on SDL's dummy video driver: the real SDL window code runs, frames
// are presented and the run ends as a closed window does; a window that cannot be
// created ends the run at once with one line and code 255, never waiting on a dialog
// (the suite runs these tests once more under a virtual display, where one could open).
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/Program.h"
#include "support/ScriptOutput.h"
#include "support/TestGame.h"

namespace {
TEST(WindowedRun, RunsFramesOnTheDummyDriverAndEndsLikeAClosedWindow) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TestGame game;
    game.setWindowed(true);
    game.setMain(
        "function onmainloop() addconsole('T:frame') end function onquit() addconsole('T:quit') "
        "end");
    const RunResult r = game.run(4);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(outputs(r), (std::vector<std::string>{"T:frame", "T:frame", "T:frame", "T:quit"}));
}

TEST(WindowedRun, WindowThatCannotBeCreatedEndsWith255) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TestGame game;
    game.setWindowed(true);
    game.setMain("function onmainloop() addconsole('T:frame') end");
    const RunResult r = game.run(3);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_TRUE(outputs(r).empty());
}

TEST(WindowedRun, WindowFailureIsOneLineWithSdlsReasonAndNoDialog) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(writeArchive(
        dir.path() + "zem.dat",
        {ArchiveInput{"main.zem", bytesOf("function onmainloop() end"), false}}, error))
        << error;
    // With the display inherited (a desktop, or the virtual one) and without any.
    const char* display = std::getenv("DISPLAY");
    for (const char* shown : {display, static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(shown ? shown : "no DISPLAY");
        const ProgramResult r = runProgram("zem", {"--frames", "3", dir.path()},
                                           {{"DISPLAY", shown},
                                            {"SDL_VIDEODRIVER", "no-such-driver"},
                                            {"SDL_AUDIODRIVER", "dummy"}});
        EXPECT_EQ(r.exitCode, 255);
        const std::vector<std::string> lines = r.errLines();
        ASSERT_EQ(lines.size(), 1u) << r.err;
        const std::string start = "zem: cannot create the window: ";
        EXPECT_EQ(lines[0].rfind(start, 0), 0u) << lines[0];
        EXPECT_GT(lines[0].size(), start.size()) << "SDL's reason is missing";
    }
}
}  // namespace
