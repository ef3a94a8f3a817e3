// Live reload: `zem --watch SRC_DIR` run headless as its own process while the test
// edits the source folder. A good edit restarts the game with the new script and keeps
// userdata/; an edit that cannot be packed leaves the old game running.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "support/ChildProcess.h"
#include "support/TestGame.h"

namespace {
TEST(WatchReload, EditsRestartTheGameAndBrokenEditsKeepItRunning) {
    TempDir source;
    TempDir out;
    // The first version keeps a note in userdata/ and idles; the second reads the note
    // back and quits.
    source.write("main.zem",
                 "local f = openfile('note', 'w') writefile(f, 'kept') closefile(f)\n"
                 "addconsole('T:first') function onmainloop() end");
    ChildProcess zem({ZEM_BINARY_DIR "/zem", "--headless", "--log", "--frames", "100000000",
                      "--watch", source.path()},
                     out.path() + "stderr.txt");
    ASSERT_TRUE(zem.started());
    auto count = [&](const std::string& text) {
        const std::string all = out.read("stderr.txt");
        int n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    };

    EXPECT_TRUE(waitFor([&] { return count("T:first") > 0; })) << out.read("stderr.txt");
    // Not a picture: the pack fails, the first game runs on and is not restarted.
    source.write("broken.png", "not a picture");
    EXPECT_TRUE(waitFor([&] {
        return count("the last good pack plays on: zempack: broken.png:") > 0;
    })) << out.read("stderr.txt");
    EXPECT_TRUE(zem.running());
    EXPECT_EQ(count("T:first"), 1);

    const auto edited = std::chrono::steady_clock::now();
    std::filesystem::remove(source.path() + "broken.png");
    source.write("main.zem",
                 "local f = openfile('note', 'r')\n"
                 "addconsole('T:second ' .. tostring(readfile(f, 4))) quit()");
    EXPECT_EQ(zem.exitCode(), 0) << out.read("stderr.txt");
    const auto ended = std::chrono::steady_clock::now();
    EXPECT_EQ(count("T:second kept"), 1) << out.read("stderr.txt");
    std::printf("edit to the end of the restarted game: %lld ms\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(ended - edited).count()));
}
}  // namespace
