// Frame pacing when a platform owns the loop and calls in at its display's rate: how
// many frames a second of callbacks steps, with and without catching up.
#include <gtest/gtest.h>

#include "common/Clock.h"
#include "game/FrameTimer.h"

namespace {

// One second of callbacks `hz` times a second on a whole-millisecond clock, stepping a
// frame whenever one is due (as the browser platform does); returns the frames stepped.
int framesInOneSecond(int fps, int hz, bool catchUp) {
    VirtualClock clock(5000);
    setActiveClock(&clock);
    FrameTimer timer;
    timer.setCatchUp(catchUp);
    timer.setRate(fps);
    int frames = 0;
    uint32_t last = 5000;
    for (int i = 1; i <= hz; ++i) {
        const uint32_t at = 5000 + static_cast<uint32_t>(i * 1000 / hz);
        clock.sleepMs(at - last);
        last = at;
        if (static_cast<int32_t>(at - timer.due()) < 0) continue;
        timer.frameBegins();
        ++frames;
    }
    setActiveClock(nullptr);
    return frames;
}

TEST(FrameTimer, CatchingUpKeepsTheGamesRateAtTheDisplaysRate) {
    struct Case {
        int fps, hz, without, with;
    };
    // Without catching up a frame waits for the first callback a whole period after the
    // last one; with it, the rate is the one a native run keeps (1000 / whole-millisecond
    // period: 62 for 60 fps) wherever the display is fast enough.
    const Case cases[] = {
        {60, 60, 60, 60},  {50, 60, 30, 50},  {30, 60, 30, 30},
        {50, 120, 40, 50}, {60, 144, 48, 62}, {100, 60, 60, 60},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(framesInOneSecond(c.fps, c.hz, false), c.without) << c.fps << " fps at " << c.hz;
        const int with = framesInOneSecond(c.fps, c.hz, true);
        EXPECT_NEAR(with, c.with, 1) << c.fps << " fps at " << c.hz;
    }
}

TEST(FrameTimer, AStallIsNotMadeUpInABurst) {
    VirtualClock clock(0);
    setActiveClock(&clock);
    FrameTimer timer;
    timer.setCatchUp(true);
    timer.setRate(50);
    EXPECT_EQ(timer.due(), 20u);
    clock.sleepMs(20);
    timer.frameBegins();
    clock.sleepMs(500);  // A hidden tab, say.
    timer.frameBegins();
    EXPECT_EQ(timer.due(), 540u) << "the next frame is a period after the late one";
    setActiveClock(nullptr);
}

}  // namespace
