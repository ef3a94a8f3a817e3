// The source watcher in both of its ways (the platform's inotify watch, and polling
// where a platform has no watch): a saved file, a file in a new subfolder and a removed file are
// each seen, and one save by an editor, in several steps, is one change.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "game/SourceWatcher.h"
#include "platform/posix/InotifyWatch.h"
#include "support/ChildProcess.h"
#include "support/TestGame.h"

namespace {
TEST(SourceWatcher, SeesSavesNewFoldersAndRemovals) {
    for (const bool polling : {false, true}) {
        SCOPED_TRACE(polling ? "polling" : "inotify");
        TempDir source;
        source.write("main.zem", "-- one");
        SourceWatcher watcher;
        ASSERT_TRUE(watcher.start(source.path(), polling ? nullptr : InotifyWatch::create()));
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

// An editor saves in one of these ways; each is one change to the game, reported once,
// whether inotify sees every step or polling looks four times a second. The watcher is
// given the time of 20 ms frames, so the steps fall where the editor's do.
TEST(SourceWatcher, OneSaveIsOneChange) {
    using namespace std::chrono_literals;
    namespace fs = std::filesystem;
    struct Step {
        std::function<void(const TempDir&)> act;
        std::chrono::milliseconds after;  // Before the next step (a sync to the disk).
    };
    auto write = [](const char* name, const char* text) {
        return [=](const TempDir& source) { source.write(name, text); };
    };
    auto rename = [](const char* from, const char* to) {
        return [=](const TempDir& source) { fs::rename(source.path() + from, source.path() + to); };
    };
    auto remove = [](const char* name) {
        return [=](const TempDir& source) { fs::remove(source.path() + name); };
    };
    const std::vector<std::pair<const char*, std::vector<Step>>> saves = {
        {"written in place", {{write("main.zem", "-- second version"), 0ms}}},
        {"written to a temporary file, renamed over the old one",
         {{write("main.zem.tmp", "-- second version"), 300ms},
          {rename("main.zem.tmp", "main.zem"), 0ms}}},
        {"the old file moved aside, the new one written, the backup removed",
         {{rename("main.zem", "main.zem~"), 100ms},
          {write("main.zem", "-- second version"), 300ms},
          {remove("main.zem~"), 0ms}}},
    };
    for (const bool polling : {false, true}) {
        for (const auto& [how, steps] : saves) {
            SCOPED_TRACE(std::string(polling ? "polling: " : "inotify: ") + how);
            TempDir source;
            source.write("main.zem", "-- one");
            SourceWatcher watcher;
            ASSERT_TRUE(watcher.start(source.path(), polling ? nullptr : InotifyWatch::create()));
            auto now = SourceWatcher::Clock::now();
            int changes = 0;
            auto frames = [&](std::chrono::milliseconds span) {
                for (const auto end = now + span; now < end; now += 20ms)
                    changes += watcher.changed(now);
            };
            frames(300ms);
            for (const Step& step : steps) {
                step.act(source);
                frames(step.after);
            }
            frames(2s);
            EXPECT_EQ(changes, 1);
        }
    }
}
}  // namespace
