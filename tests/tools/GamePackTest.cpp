// `zempack create OUT --game DIR`, the pack of a game's source folder that scripts/pack
// and --watch use: what stays out of the pack, and links, which never lead the packer
// out of the folder (fixture folders with links to a file outside them).
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>

#include "support/ChildProcess.h"
#include "support/TestGame.h"
#include "tools/PngFixture.h"
#include "tools/ZempackRun.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> entryNames(const std::string& path) {
    std::vector<std::string> names;
    for (const PackedEntry& entry : archiveEntries(path)) names.push_back(entry.name);
    return names;
}

TEST(GamePack, LeavesOutWhatIsNotTheGame) {
    TempDir dir;
    PngFixture picture;
    picture.width = 1;
    picture.height = 1;
    picture.colourType = PNG_COLOR_TYPE_RGB;
    picture.rows = {255, 0, 0};
    dir.write("src/ship.png", fromBytes(encodePngFixture(picture)));
    for (const char* file :
         {"main.zem", "levels/one.txt", "levels/userdata/kept.txt", "levels/notes.txt.orig",
          // Everything below stays out.
          "zem.ini", "levels/zem.ini", "zem.dat", "zem.dat.new", "README.md", "levels/todo.md",
          ".hidden", ".main.zem.swp", "main.zem.swo", "main.zem~", "#main.zem#", "hud.zem.bak",
          ".git/config", ".git/objects/ab", "userdata/save.zemff", "screenshots/a.png",
          "screenshots/notes.txt"})
        dir.write(std::string("src/") + file, "x");

    const std::vector<std::string> expected = {"levels/notes.txt.orig", "levels/one.txt",
                                               "levels/userdata/kept.txt", "main.zem", "ship.img"};
    const ToolRun run = zempack({"create", dir.path() + "zem.dat", "--game", dir.path() + "src"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(entryNames(dir.path() + "zem.dat"), expected);

    // The pack script that scripts/play and scripts/web use packs the same, and packs
    // the sources rather than copying the stale zem.dat beside them.
    ChildProcess script({"/bin/bash", ZEM_SOURCE_DIR "/scripts/pack", dir.path() + "src",
                         dir.path() + "out", ZEM_BINARY_DIR "/zempack"},
                        dir.path() + "stderr.txt");
    ASSERT_EQ(script.exitCode(), 0) << dir.read("stderr.txt");
    EXPECT_EQ(entryNames(dir.path() + "out/zem.dat"), expected);
    EXPECT_EQ(dir.read("out/zem.ini"), "x");
}

TEST(GamePack, FollowsNoLinkOutOfTheFolder) {
    TempDir dir;
    const std::string secret = "SECRET-3f9c";
    dir.write("outside/secret.txt", secret);
    dir.write("outside/more/other.txt", secret);
    dir.write("game/main.zem", "-- main");
    dir.write("game/levels/one.zem", "-- level one");
    dir.write("game/userdata/save.zemff", "[best]\nscore=9\n");
    dir.write("game/.git/config", "[core]\n");
    const fs::path game = dir.path() + "game";
    struct Link {
        const char* name;
        std::string target;
        const char* packedAs;  // The content packed under the link's name; null: left out.
        const char* why;       // In the warning of a link left out.
    };
    const std::vector<Link> links = {
        {"alias.zem", "levels/one.zem", "-- level one", nullptr},
        {"levels/up.zem", "../main.zem", "-- main", nullptr},
        {"notes.txt", dir.path() + "outside/secret.txt", nullptr, "a link to outside the folder"},
        {"up.txt", "../outside/secret.txt", nullptr, "a link to outside the folder"},
        {"chain.txt", "notes.txt", nullptr, "a link to outside the folder"},
        {"more", dir.path() + "outside/more", nullptr, "a link to outside the folder"},
        {"levels2", "levels", nullptr, "a link to a folder"},
        {"save.txt", "userdata/save.zemff", nullptr,
         "a link to userdata/save.zemff, which stays out of the pack"},
        {"cfg.txt", ".git/config", nullptr, "a link to .git/config, which stays out of the pack"},
        {"gone.txt", "missing.txt", nullptr, "a link that leads nowhere"},
    };
    for (const Link& link : links) fs::create_symlink(link.target, game / link.name);

    const ToolRun run = zempack({"create", dir.path() + "zem.dat", "--game", game.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto entries = archiveEntries(dir.path() + "zem.dat");
    for (const Link& link : links) {
        SCOPED_TRACE(link.name);
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const PackedEntry& e) { return e.name == link.name; });
        const std::string named = (game / link.name).string() + ": ";
        if (link.packedAs) {
            ASSERT_NE(found, entries.end());
            EXPECT_EQ(found->content, link.packedAs);
            EXPECT_EQ(run.err.find(named), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(found, entries.end());
            EXPECT_NE(run.err.find("zempack: warning: " + named + link.why), std::string::npos)
                << run.err;
        }
    }
    // What links outside lead to is neither read into the pack nor touched.
    for (const PackedEntry& e : entries) EXPECT_EQ(e.content.find(secret), std::string::npos);
    EXPECT_EQ(dir.read("outside/secret.txt"), secret);

    // A folder given as it is packs every file, but follows no link out of it either.
    const ToolRun plain = zempack({"create", dir.path() + "plain.dat", game.string()});
    ASSERT_EQ(plain.code, 0) << plain.err;
    const std::vector<std::string> plainNames = entryNames(dir.path() + "plain.dat");
    for (const PackedEntry& e : archiveEntries(dir.path() + "plain.dat"))
        EXPECT_EQ(e.content.find(secret), std::string::npos) << e.name;
    EXPECT_NE(std::find(plainNames.begin(), plainNames.end(), "save.txt"), plainNames.end());
    EXPECT_EQ(std::find(plainNames.begin(), plainNames.end(), "notes.txt"), plainNames.end());
}
}  // namespace
