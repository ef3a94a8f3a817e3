// Input that comes during the wait after a frame, on a platform whose wait can end for
// it: the whole run (runGame) reads it at once, into the frame it would reach anyway;
// the game's callbacks come in the same frames as when the input waits for the next
// step, and the run has the same frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/LogSink.h"
#include "game/GameRun.h"
#include "storage/ExecutableDir.h"
#include "support/TestGame.h"

namespace {
class QueueWindow : public Window {
  public:
    std::vector<InputEvent> pending;
    bool create(const std::string&, int, int) override { return true; }
    void pollEvents(const std::function<void(const InputEvent&)>& deliver) override {
        const std::vector<InputEvent> now = std::move(pending);
        pending.clear();
        for (const InputEvent& e : now) deliver(e);
    }
    bool isActive() override { return true; }
    void present(const Surface&) override {}
    void destroy() override {}
};

// A key comes 5 ms into the wait after the second frame; with `wakes` that wait ends for
// it, else it is there when the wait is over.
class KeyInWaitPlatform : public Platform {
  public:
    explicit KeyInWaitPlatform(bool wakes) : wakes_(wakes) {}
    Window& window() override { return window_; }
    Clock* ownClock() override { return &clock_; }
    bool waitForInput(uint32_t dueMs) override {
        if (dueMs != lastDue_) {
            lastDue_ = dueMs;
            if (++waits_ == 2) {
                clock_.sleepMs(5);
                InputEvent key{};
                key.kind = InputEvent::Kind::KeyDown;
                key.key = 65;
                window_.pending.push_back(key);
                if (wakes_) return true;
            }
        }
        clock_.sleepUntilMs(dueMs);
        return false;
    }

  private:
    bool wakes_;
    QueueWindow window_;
    VirtualClock clock_{1000};
    uint32_t lastDue_ = 0;
    int waits_ = 0;
};

struct Seen {
    std::vector<std::string> log;
    std::vector<unsigned> inputFrames;
};

Seen runWith(bool wakes) {
    TempDir dir;
    std::string error;
    const std::string script = R"(
        local frame = 0
        function onmainloop() frame = frame + 1 end
        function onbuttondown(k)
            addconsole("key " .. k .. " after frame " .. frame .. " at " .. clock())
        end
        function onquit() addconsole("frames " .. frame) end
    )";
    EXPECT_TRUE(writeArchive(dir.path() + "zem.dat",
                             {ArchiveInput{"main.zem", bytesOf(script), false}}, error))
        << error;
    const std::string previous = executableDirectory();
    setExecutableDirectory(dir.path());
    Seen run;
    setLogSink([&](std::string_view line) {
        if (line.rfind("key ", 0) == 0 || line.rfind("frames ", 0) == 0) run.log.emplace_back(line);
    });
    KeyInWaitPlatform platform(wakes);
    RunRequest request;
    request.frames = 5;
    request.inputObserver = [&](unsigned frame, const InputEvent&) {
        run.inputFrames.push_back(frame);
    };
    EXPECT_EQ(runGame(platform, std::move(request)), 0);
    setLogSink({});
    setExecutableDirectory(previous);
    return run;
}
}  // namespace

TEST(EarlyInput, ReadAtOnceIntoTheSameFrame) {
    const Seen early = runWith(true);
    const Seen late = runWith(false);
    // The second frame (the first onmainloop) ran at 1016; its wait was due at 1032.
    const std::vector<std::string> earlyLog = {"key 65 after frame 1 at 1021", "frames 4"};
    const std::vector<std::string> lateLog = {"key 65 after frame 1 at 1032", "frames 4"};
    EXPECT_EQ(early.log, earlyLog);
    EXPECT_EQ(late.log, lateLog);
    EXPECT_EQ(early.inputFrames, std::vector<unsigned>{3});
    EXPECT_EQ(late.inputFrames, std::vector<unsigned>{3});
}
