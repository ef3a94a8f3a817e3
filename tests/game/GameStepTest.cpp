// The message loop driven one step at a time, as a browser's frame callback drives it:
// input comes before the frame, an inactive window gets no frame, the frame limit ends
// the loop once the last frame's wait is over, a window that cannot be created fails the
// start; each step presents before it says when the next is due, and the native loop
// sleeps once per frame, until then.
#include <errno.h>
#include <gtest/gtest.h>
#include <time.h>

#include <string>
#include <vector>

#include "common/Clock.h"
#include "game/Game.h"

namespace {
// A window whose activity and pending input the test sets between steps.
class SteppedWindow : public Window {
  public:
    bool createWorks = true;
    bool active = true;
    std::vector<InputEvent> pending;

    bool create(const std::string&, int, int) override { return createWorks; }
    void pollEvents(const std::function<void(const InputEvent&)>& deliver) override {
        for (const InputEvent& e : pending) deliver(e);
        pending.clear();
    }
    bool isActive() override { return active; }
    void present(const Surface&) override { ++presents; }
    void destroy() override {}
    int presents = 0;
};

class RecordingGame : public Game {
  public:
    std::vector<std::string> seen;

    int fps = 60;
    bool quitAfterFrame = false;

  protected:
    bool onStart() override {
        setFrameRate(fps);
        return true;
    }
    void onFrame() override {
        seen.push_back("frame " + std::to_string(frameNumber()) + " at " +
                       std::to_string(millisecondClock()));
        present();
        if (quitAfterFrame) endAfterThisFrame();
    }
    void onFrameWaited() override {
        seen.push_back("waited " + std::to_string(millisecondClock()));
    }
    void onKeyDown(int key) override { seen.push_back("key " + std::to_string(key)); }
    void onEnd() override { seen.push_back("end"); }
};

InputEvent keyDown(int key) {
    InputEvent e{};
    e.kind = InputEvent::Kind::KeyDown;
    e.key = key;
    return e;
}
}  // namespace

// A clock for the platform's waits: time moves only when it is waited for, and each
// wait is counted.
class CountingClock : public VirtualClock {
  public:
    using VirtualClock::VirtualClock;
    void sleepUntilMs(uint32_t dueMs) override {
        ++sleeps;
        VirtualClock::sleepUntilMs(dueMs);
    }
    int sleeps = 0;
};

struct ClockScope {
    explicit ClockScope(Clock& clock) { setActiveClock(&clock); }
    ~ClockScope() { setActiveClock(nullptr); }
};

TEST(GameStep, InputBeforeFrameInactiveSkipsAndLimitEnds) {
    VirtualClock clock(100);
    ClockScope scope(clock);
    SteppedWindow window;
    RecordingGame game;
    game.setFrameLimit(2);
    game.fps = 50;
    ASSERT_EQ(game.start(window), 0);
    window.pending.push_back(keyDown(65));
    StepResult next = game.step();
    EXPECT_TRUE(next);
    EXPECT_EQ(next.dueMs, 120u);
    EXPECT_EQ(window.presents, 1) << "the frame is shown before the wait";
    clock.sleepUntilMs(next.dueMs);
    window.active = false;
    window.pending.push_back(keyDown(66));
    next = game.step();  // The wait ends; input still arrives; no frame.
    EXPECT_TRUE(next);
    EXPECT_EQ(next.dueMs, 120u) << "an inactive window's next step is due at once";
    window.active = true;
    next = game.step();  // The second frame reaches the limit...
    EXPECT_TRUE(next);
    EXPECT_EQ(next.dueMs, 140u);
    clock.sleepUntilMs(next.dueMs);
    EXPECT_FALSE(game.step());  // ...and the run ends once its wait is over.
    EXPECT_FALSE(game.running());
    EXPECT_FALSE(game.step());
    EXPECT_EQ(game.finish(), 0);
    EXPECT_EQ(game.seen,
              (std::vector<std::string>{"key 65", "frame 1 at 100", "waited 120", "key 66",
                                        "frame 2 at 120", "waited 140", "end"}));
}

TEST(GameStep, TheLoopSleepsOncePerFrameUntilItIsDue) {
    struct Case {
        bool quit;  // The frame asks to end instead of the frame limit.
        unsigned limit;
    };
    for (const Case c : {Case{false, 5}, Case{true, 0}}) {
        SCOPED_TRACE(c.quit);
        CountingClock clock(1000);
        ClockScope scope(clock);
        SteppedWindow window;
        RecordingGame game;
        game.setFrameLimit(c.limit);
        game.quitAfterFrame = c.quit;
        ASSERT_EQ(game.run(window), 0);
        const unsigned frames = c.quit ? 1 : c.limit;
        // Every frame, the last one too, is followed by one wait of a whole period.
        EXPECT_EQ(clock.sleeps, static_cast<int>(frames));
        EXPECT_EQ(clock.nowMs(), 1000 + 16 * frames);
        EXPECT_EQ(game.seen.back(), "end");
        EXPECT_EQ(game.seen[game.seen.size() - 2], "waited " + std::to_string(clock.nowMs()));
    }
}

// The system clock's wait: one absolute sleep on the monotonic clock until the deadline,
// none when it has passed, the same deadline again after an interruption.
namespace {
struct SleepCall {
    clockid_t clock;
    int flags;
    timespec deadline;
};
std::vector<SleepCall> sleepCalls;
int interruptions = 0;
int64_t monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}
int recordSleep(clockid_t clock, int flags, const timespec* deadline, timespec*) {
    sleepCalls.push_back({clock, flags, *deadline});
    return interruptions-- > 0 ? EINTR : 0;
}
}  // namespace

TEST(GameStep, TheSystemClockSleepsOnceUntilTheDeadline) {
    SystemClock clock(&recordSleep);
    struct Case {
        int32_t ahead;
        int interrupted;
        size_t calls;
    };
    // A second ahead: the sleep is only recorded, and no stall makes the deadline pass.
    for (const Case c : {Case{1000, 0, 1}, Case{1000, 2, 3}, Case{0, 0, 0}, Case{-5, 0, 0}}) {
        SCOPED_TRACE(c.ahead);
        sleepCalls.clear();
        interruptions = c.interrupted;
        const int64_t before = monotonicMs();
        const uint32_t now = clock.nowMs();
        clock.sleepUntilMs(now + static_cast<uint32_t>(c.ahead));
        const int64_t after = monotonicMs();
        ASSERT_EQ(sleepCalls.size(), c.calls);
        for (const SleepCall& call : sleepCalls) {
            EXPECT_EQ(call.clock, CLOCK_MONOTONIC);
            EXPECT_EQ(call.flags, TIMER_ABSTIME);
            EXPECT_EQ(call.deadline.tv_nsec % 1000000, 0) << "a whole millisecond";
            // The millisecond `ahead` after the reading, which came between these two.
            const int64_t deadline =
                int64_t{call.deadline.tv_sec} * 1000 + call.deadline.tv_nsec / 1000000;
            EXPECT_GE(deadline, before + c.ahead);
            EXPECT_LE(deadline, after + c.ahead);
        }
    }
}

TEST(GameStep, CloseEndsTheLoopWithoutAFrame) {
    SteppedWindow window;
    RecordingGame game;
    ASSERT_EQ(game.start(window), 0);
    InputEvent close{};
    close.kind = InputEvent::Kind::Close;
    window.pending.push_back(close);
    EXPECT_FALSE(game.step());
    EXPECT_EQ(game.seen, (std::vector<std::string>{"end"}));
}

TEST(GameStep, WindowThatCannotBeCreatedFailsTheStart) {
    SteppedWindow window;
    window.createWorks = false;
    RecordingGame game;
    EXPECT_EQ(game.start(window), 255);
    EXPECT_FALSE(game.step());
}
