// The bundled demo game, packed as scripts/play packs it and played headless with
// input: it must run without a single error report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/TestGame.h"
#include "zempack/PackInputs.h"

namespace fs = std::filesystem;

namespace {
TEST(DemoGame, PlaysWithoutErrors) {
    const fs::path demo = fs::path(ZEM_SOURCE_DIR) / "examples" / "demo";
    std::vector<std::string> inputs;
    for (const auto& entry : fs::directory_iterator(demo)) {
        const std::string name = entry.path().filename().string();
        if (name == "zem.ini" || entry.path().extension() == ".md") continue;
        inputs.push_back(entry.path().string());
    }
    std::vector<ArchiveInput> entries;
    std::string error;
    ASSERT_TRUE(collectEntries(inputs, PackOptions{}, entries, error)) << error;

    TestGame game;
    for (const auto& e : entries) game.addEntry(e.name, e.content, e.compress);
    std::ifstream ini(demo / "zem.ini", std::ios::binary);
    game.setIni(std::string(std::istreambuf_iterator<char>(ini), {}));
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
