// Repacking a watched game's source folder into its zem.dat: the archive takes the new
// pack whole when the archive tool succeeds, and stays byte for byte when it fails,
// with nothing left beside it either way.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/GameRepack.h"
#include "support/TestGame.h"
#include "tools/ZempackRun.h"

namespace {

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(GameRepack, ReplacesTheArchiveOnlyWhenThePackSucceeds) {
    TempDir dir;
    dir.write("src/main.zem", "print 1");
    dir.write("game/zem.dat", "old archive");
    const std::string source = dir.path() + "src", game = dir.path() + "game/";
    std::string error;
    std::vector<std::string> warnings;

    ASSERT_TRUE(repackGame(source, game, error, warnings)) << error;
    const std::vector<PackedEntry> entries = archiveEntries(game + "zem.dat");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "main.zem");
    EXPECT_EQ(entries[0].content, "print 1");
    EXPECT_EQ(namesIn(game), std::vector<std::string>{"zem.dat"});

    const std::string packed = dir.read("game/zem.dat");
    dir.write("src/broken.png", "not a picture");
    EXPECT_FALSE(repackGame(source, game, error, warnings));
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
    EXPECT_EQ(dir.read("game/zem.dat"), packed);
    EXPECT_EQ(namesIn(game), std::vector<std::string>{"zem.dat"});
}

}  // namespace
