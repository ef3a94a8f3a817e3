// The windowed path on SDL's dummy video driver: the real SDL window code runs, frames
// are presented and the run ends as a closed window does; a window that cannot be
// created ends the run with code 255.
#include <gtest/gtest.h>

#include <cstdlib>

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
}  // namespace
