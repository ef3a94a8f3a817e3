// The source watcher in both of its ways (inotify, and polling where inotify is
// missing): a saved file, a file in a new subfolder and a removed file are each seen;
// and which files go into the pack at all.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/SourceWatcher.h"
#include "support/ChildProcess.h"
#include "support/TestGame.h"

namespace {
TEST(SourceWatcher, SeesSavesNewFoldersAndRemovals) {
    for (const bool polling : {false, true}) {
        SCOPED_TRACE(polling ? "polling" : "inotify");
        TempDir source;
        source.write("main.zem", "-- one");
        SourceWatcher watcher;
        ASSERT_TRUE(watcher.start(source.path(), polling));
        EXPECT_FALSE(watcher.changed());
        source.write("main.zem", "-- two");
        EXPECT_TRUE(waitFor([&] { return watcher.changed(); }));
        std::filesystem::create_directories(source.path() + "levels");
        source.write("levels/one.txt", "1 2");
        EXPECT_TRUE(waitFor([&] { return watcher.changed(); }));
        std::filesystem::remove(source.path() + "levels/one.txt");
        EXPECT_TRUE(waitFor([&] { return watcher.changed(); }));
    }
}

TEST(SourceWatcher, PacksTheGamesOwnFilesOnly) {
    TempDir source;
    for (const char* file :
         {"main.zem", "ship.png", "levels/one.txt", "zem.ini", "zem.dat", "zem.dat.new",
          "README.md", ".main.zem.swp", "main.zem~", ".git/config", "userdata/save.zemff",
          "screenshots/a.png", "levels/userdata/kept.txt"})
        source.write(file, "x");
    EXPECT_EQ(SourceWatcher::packedFiles(source.path()),
              (std::vector<std::string>{"levels/one.txt", "levels/userdata/kept.txt", "main.zem",
                                        "ship.png"}));
}
}  // namespace
