// --vsync's decision: the display paces the frames only when its refresh is within 5 % of
// the game's rate and the renderer presents; otherwise the line says why. While it
// paces, the wait ends before the next refresh of a display up to 5 % faster comes.
#include <gtest/gtest.h>

#include "platform/sdl/RefreshPacing.h"

TEST(RefreshPacing, OnlyNearTheGamesRateAndThroughTheRenderer) {
    struct Case {
        int refreshHz;
        double fps;
        bool software;
        const char* refusal;
    };
    const Case cases[] = {
        {60, 62.5, false, ""},  // fps=60: a 16 ms period.
        {60, 60.0, false, ""},
        {59, 62.5, false,  // 5.6 % below.
         "--vsync is ignored: the display refreshes at 59 Hz, not within 5 % of the game's "
         "62.5 frames a second"},
        {75, 76.9, false, ""},
        {144, 62.5, false,
         "--vsync is ignored: the display refreshes at 144 Hz, not within 5 % of the game's "
         "62.5 frames a second"},
        {60, 30.3, false,
         "--vsync is ignored: the display refreshes at 60 Hz, not within 5 % of the game's "
         "30.3 frames a second"},
        {0, 62.5, false, "--vsync is ignored: the display does not tell its refresh rate"},
        {60, 62.5, true,
         "--vsync is ignored: the picture is drawn without the GPU, which cannot wait for the "
         "display (--present gpu can)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.refreshHz) + " Hz, " + std::to_string(c.fps) + " fps");
        EXPECT_EQ(refreshPacingRefusal(c.refreshHz, c.fps, c.software), c.refusal);
    }
}

TEST(RefreshPacing, WaitEndsBeforeAFasterRefreshComes) {
    for (uint32_t period = 1; period <= 100; ++period) {
        SCOPED_TRACE(period);
        const uint32_t end = pacedWaitEnd(10000 + period, period) - 10000;
        EXPECT_LT(end, period);
        EXPECT_LT(end, period / 1.05);
        EXPECT_GE(end + 1, period * 0.9);
    }
    // Wrapping clock readings stay in step.
    EXPECT_EQ(pacedWaitEnd(0, 16), 0xFFFFFFFFu);
}
