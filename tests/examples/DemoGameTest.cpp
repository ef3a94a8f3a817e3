// The bundled demo game, packed as scripts/play packs it and played headless with
// input: it must run without a single error report.
#include <gtest/gtest.h>

#include "support/DemoGame.h"
#include "support/TestGame.h"

namespace {
TEST(DemoGame, PlaysWithoutErrors) {
    TestGame game;
    addDemoGame(game);
    // Title screen, a tap to start, some steering, a long game, escape.
    const RunResult r =
        game.run(900,
                 "30 stylusdown 120 300\n31 stylusup 120 300\n"
                 "60 stylusdown 100 300\n80 stylusmove 60 300\n120 stylusmove 180 300\n"
                 "150 stylusup 180 300\n200 keydown 37\n260 keyup 37\n300 keydown 39\n"
                 "340 keyup 39\n880 keydown 27\n",
                 {"--screenshot", game.dir().path() + "demo.png"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.has("INF||MAIN SCRIPT EXECUTED!")) << r.text();
    EXPECT_TRUE(r.startingWith("ERR").empty()) << r.text();
    EXPECT_TRUE(r.startingWith("ONGAMELOOP ERROR").empty()) << r.text();
    EXPECT_TRUE(r.startingWith("STYLUS").empty()) << r.text();
    EXPECT_TRUE(r.startingWith("BUTTON").empty()) << r.text();
    EXPECT_TRUE(game.dir().exists("demo.png"));
}
}  // namespace
