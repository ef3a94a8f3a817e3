// The archive tool's output byte for byte: a fixture folder packed as a game and as
// plain inputs gives the committed reference archives, with the same warnings; a failing
// input leaves an existing archive as it was.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "support/TestGame.h"
#include "tools/ZempackRun.h"

namespace {
// Drives the archive tool through zempack and judges it by the files it leaves on disk. Fixture
// inputs are packed into a fresh TempDir, and the archive is compared whole with one read by
// fileBytes. A folder with a broken picture is then packed over an existing file, which has to
// survive.
const std::string kFixtures = std::string(ZEM_SOURCE_DIR) + "/tests/fixtures/pack/";

// A file that cannot be opened gives an empty string, not an error, so callers must check for
// that.
std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}
}  // namespace

TEST(ZempackOutput, FixtureFolderGivesTheReferenceBytes) {
    struct Case {
        std::vector<std::string> options;
        std::string reference;
        std::string warning;
    };
    const std::string picture = kFixtures + "game/pictures/dot.png: ";
    // The count in the warning depends on the key: the same picture has 2 clashing pixels in the
    // first case and 1 under 255,0,255, which also covers the singular wording.
    const std::vector<Case> cases = {
        {{"--game", kFixtures + "game"},
         "game.dat",
         picture + "2 opaque pixels have the key colour and will be see-through"},
        {{"--store", "--key", "255,0,255", kFixtures + "game"},
         "folder-store.dat",
         picture + "1 opaque pixel has the key colour and will be see-through"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        TempDir dir;
        std::vector<std::string> args = {"create", dir.path() + "out.dat"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun run = zempack(args);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err, "zempack: warning: " + c.warning + " (--keep-opaque keeps them)\n");
        const std::string expected = fileBytes(kFixtures + c.reference);
        // Stops here when the reference is missing or unreadable, so the comparison below is
        // against real bytes.
        ASSERT_FALSE(expected.empty());
        // Compared inside EXPECT_TRUE so that a mismatch does not print two binary archives.
        EXPECT_TRUE(dir.read("out.dat") == expected) << "the archive differs from " << c.reference;
    }
}

TEST(ZempackOutput, AFailingInputLeavesTheOldArchive) {
    TempDir dir;
    dir.write("src/a.txt", "first file");
    dir.write("src/broken.png", "not a picture");
    dir.write("out.dat", "old archive");
    const ToolRun run = zempack({"create", dir.path() + "out.dat", dir.path() + "src"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("broken.png"), std::string::npos) << run.err;
    EXPECT_EQ(dir.read("out.dat"), "old archive");
    // Nothing else is left beside it.
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
        names.push_back(item.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"out.dat", "src"}));
}
