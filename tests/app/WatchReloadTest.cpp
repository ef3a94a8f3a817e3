// Live reload: `zem --watch SRC_DIR` run headless as its own process while the test
// edits the source folder. The game plays in a folder of its own under the cache
// folder; a good edit restarts it with the new script and the source's zem.ini and
// keeps userdata/; an edit that cannot be packed leaves the old game running; and the
// source folder is never written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "support/ChildProcess.h"
#include "support/TestGame.h"

namespace fs = std::filesystem;

namespace {
std::string bytesAt(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Every file and link below `folder` with its bytes (a link: where it leads).
std::map<std::string, std::string> treeOf(const std::string& folder) {
    std::map<std::string, std::string> tree;
    for (fs::recursive_directory_iterator it(folder), end; it != end; ++it) {
        const std::string name = it->path().lexically_relative(folder).generic_string();
        if (it->is_symlink())
            tree[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            tree[name] = bytesAt(it->path());
        else
            tree[name] = "folder";
    }
    return tree;
}

TEST(WatchReload, EditsRestartTheGameInItsOwnFolderAndBrokenEditsKeepItRunning) {
    TempDir source;
    TempDir cache;
    TempDir outside;
    TempDir out;
    outside.write("secret.txt", "SECRET-77e1");
    fs::create_symlink(outside.path() + "secret.txt", source.path() + "notes.txt");
    // Two sections, so that the runtime's rewrite at start would reorder them.
    source.write("zem.ini", "[startup]\nfps=60\n\n[watch]\ntag=one\n");
    // The first version keeps a note in userdata/, changes zem.ini through the config
    // functions and idles.
    source.write("main.zem",
                 "local f = openfile('note', 'w') writefile(f, 'kept') closefile(f)\n"
                 "openconfig('zem.ini') writeconfigstring('watch', 'mine', 'x') closeconfig()\n"
                 "addconsole('T:first') function onmainloop() end");
    ChildProcess zem({ZEM_BINARY_DIR "/zem", "--headless", "--log", "--frames", "100000000",
                      "--watch", source.path()},
                     out.path() + "stderr.txt", {"XDG_CACHE_HOME=" + cache.path()});
    ASSERT_TRUE(zem.started());
    auto count = [&](const std::string& text) {
        const std::string all = out.read("stderr.txt");
        int n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    };

    EXPECT_TRUE(waitFor([&] { return count("T:first") > 0; })) << out.read("stderr.txt");
    EXPECT_EQ(count("notes.txt: a link to outside the folder; left out"), 1)
        << out.read("stderr.txt");
    // Not a picture: the pack fails, the first game runs on and is not restarted.
    source.write("broken.png", "not a picture");
    EXPECT_TRUE(waitFor([&] {
        return count("the last good pack plays on: zempack: " + source.path() + "broken.png:") > 0;
    })) << out.read("stderr.txt");
    EXPECT_TRUE(zem.running());
    EXPECT_EQ(count("T:first"), 1);

    fs::remove(source.path() + "broken.png");
    source.write("main.zem",
                 "local f = openfile('note', 'r')\n"
                 "addconsole('T:second ' .. tostring(readfile(f, 4)))");
    EXPECT_TRUE(waitFor([&] { return count("T:second kept") > 0; })) << out.read("stderr.txt");
    // A second restart, with a new zem.ini: the game reads the source's new copy.
    source.write("zem.ini", "[startup]\nfps=60\n\n[watch]\ntag=two\n");
    source.write("main.zem",
                 "openconfig('zem.ini')\n"
                 "addconsole('T:third ' .. readconfigstring('watch', 'tag', '?')) quit()");
    const auto edited = treeOf(source.path());
    EXPECT_EQ(zem.exitCode(), 0) << out.read("stderr.txt");
    EXPECT_EQ(count("T:third two"), 1) << out.read("stderr.txt");

    // A restart is news, not an error: told each time, never counted as a repeat.
    EXPECT_EQ(count(source.path() + " changed: restarting the game"), 2) << out.read("stderr.txt");
    EXPECT_EQ(count("more time"), 0) << out.read("stderr.txt");

    // The source holds exactly what the test put there; the game's files are elsewhere.
    EXPECT_EQ(treeOf(source.path()), edited);
    std::vector<fs::path> played;
    for (const auto& entry : fs::directory_iterator(cache.path() + "zem/watch"))
        played.push_back(entry.path());
    ASSERT_EQ(played.size(), 1u);
    const std::string sourceName = fs::path(source.path()).parent_path().filename().string();
    EXPECT_EQ(played[0].filename().string().rfind(sourceName + "-", 0), 0u) << played[0];
    EXPECT_TRUE(fs::exists(played[0] / "zem.dat"));
    EXPECT_EQ(bytesAt(played[0] / "userdata/note.zemff"), "kept");
    EXPECT_EQ(outside.read("secret.txt"), "SECRET-77e1");
}

// A cache folder inside the source (XDG_CACHE_HOME set so, or a source folder that holds
// the home folder) would put the game's files into the source: refused, nothing written.
TEST(WatchReload, NoWatchFolderInsideTheSource) {
    TempDir source;
    TempDir out;
    source.write("main.zem", "quit()");
    ChildProcess zem(
        {ZEM_BINARY_DIR "/zem", "--headless", "--frames", "3", "--watch", source.path()},
        out.path() + "stderr.txt", {"XDG_CACHE_HOME=" + source.path() + "cache"});
    EXPECT_EQ(zem.exitCode(), 2);
    EXPECT_NE(out.read("stderr.txt").find("would lie inside the source folder"), std::string::npos)
        << out.read("stderr.txt");
    EXPECT_EQ(treeOf(source.path()), (std::map<std::string, std::string>{{"main.zem", "quit()"}}));
}

// The copy of zem.ini follows no link: a source whose zem.ini leads to another file does
// not hand that file to the game.
TEST(WatchReload, ALinkedZemIniIsNotCopied) {
    TempDir source;
    TempDir game;
    TempDir outside;
    outside.write("secret.ini", "[startup]\nsecret=SECRET-5a0c\n");
    fs::create_symlink(outside.path() + "secret.ini", source.path() + "zem.ini");
    source.write("main.zem",
                 "openconfig('zem.ini')\n"
                 "addconsole('T:' .. readconfigstring('startup', 'secret', 'none')) quit()");
    ChildProcess zem({ZEM_BINARY_DIR "/zem", "--headless", "--log", "--frames", "5", "--watch",
                      source.path(), game.path()},
                     game.path() + "stderr.txt");
    EXPECT_EQ(zem.exitCode(), 0);
    const std::string told = game.read("stderr.txt");
    EXPECT_NE(told.find("T:none"), std::string::npos) << told;
    EXPECT_NE(told.find("zem.ini is not a regular file (a link?), so it is not copied"),
              std::string::npos)
        << told;
    EXPECT_EQ(game.read("zem.ini").find("SECRET"), std::string::npos);
    EXPECT_EQ(outside.read("secret.ini"), "[startup]\nsecret=SECRET-5a0c\n");
}
}  // namespace
