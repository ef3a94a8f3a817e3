// The golden scene: golden/scene.lua draws with every image and drawing function, and
// the last frame must equal golden/scene.png pixel for pixel. ZEM_UPDATE_GOLDEN=1
// rewrites the PNG from the run instead (look at it before committing it).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "graphics/GoldenImage.h"
#include "graphics/GraphicsGame.h"

namespace {
const std::string kGoldenDir = std::string(ZEM_SOURCE_DIR) + "/tests/graphics/golden/";

std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(GoldenScene, MatchesTheCommittedPicture) {
    const std::string script = readText(kGoldenDir + "scene.lua");
    ASSERT_FALSE(script.empty()) << "cannot read " << kGoldenDir << "scene.lua";
    TestGame game;
    setUpGraphicsGame(game, 160, 200);
    game.setMain(script);
    const std::string face = readText("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_FALSE(face.empty());
    game.addEntry("font.ttf", face);
    const std::string shot = game.dir().path() + "scene.png";
    const RunResult r = game.run(3, "", {"--screenshot", shot});
    EXPECT_TRUE(r.has("T:scene done")) << r.text();
    EXPECT_TRUE(r.startingWith("T:FAIL").empty()) << r.text();

    const std::string outDir = std::string(ZEM_BINARY_DIR) + "/golden-out/";
    std::filesystem::create_directories(outDir);
    const std::string problem = compareWithGolden(shot, kGoldenDir + "scene.png", outDir + "scene");
    EXPECT_EQ(problem, "");
}
}  // namespace
