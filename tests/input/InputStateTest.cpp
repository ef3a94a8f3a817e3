// The polled input state: held counts that age by frame and wrap, codes outside the
// button range, the stylus while down and after up, and the frame count.
#include <gtest/gtest.h>

#include "input/InputState.h"

namespace {
TEST(InputState, HeldCountsAgeByFrameAndReleasesClearThem) {
    const KeyList keys{};
    InputState input(&keys);
    for (int code : {-1, 255, 1000}) {
        SCOPED_TRACE(code);
        input.buttonDown(code);  // Outside the range: no count to keep.
        EXPECT_EQ(input.presses(code), 0);
    }
    input.buttonDown(0);
    input.buttonDown(254);
    EXPECT_EQ(input.presses(0), 1);
    input.endFrame();
    input.endFrame();
    EXPECT_EQ(input.presses(0), 3);
    EXPECT_EQ(input.presses(254), 3);
    EXPECT_EQ(input.presses(1), 0);  // Never pressed: never ages.
    input.buttonUp(0);
    EXPECT_EQ(input.presses(0), 0);
    input.buttonDown(254);  // Pressed again: the count starts over.
    EXPECT_EQ(input.presses(254), 1);
    for (int frame = 0; frame < 65535; ++frame) input.endFrame();
    EXPECT_EQ(input.presses(254), 0);  // Wrapped past 65535, and stopped.
    input.endFrame();
    EXPECT_EQ(input.presses(254), 0);
    EXPECT_EQ(input.frameCount(), 65538u);
}

TEST(InputState, TheStylusIsWhereItWasDownAndNowhereAfterUp) {
    const KeyList keys{};
    InputState input(&keys);
    EXPECT_EQ(input.stylusX(), -1);
    EXPECT_EQ(input.stylusY(), -1);
    input.stylusMove(3, 4);  // Moving while up moves it too, but holds nothing.
    EXPECT_EQ(input.stylusX(), 3);
    EXPECT_EQ(input.stylusDownFrames(), 0u);
    input.endFrame();
    EXPECT_EQ(input.stylusDownFrames(), 0u);
    input.stylusDown(5, 6);
    input.endFrame();
    input.stylusMove(7, 8);
    EXPECT_EQ(input.stylusDownFrames(), 2u);
    EXPECT_EQ(input.stylusX(), 7);
    EXPECT_EQ(input.stylusY(), 8);
    input.stylusUp();
    EXPECT_EQ(input.stylusX(), -1);
    EXPECT_EQ(input.stylusY(), -1);
    EXPECT_EQ(input.stylusDownFrames(), 0u);
    EXPECT_FALSE(input.quitRequested());
    input.requestQuit();
    EXPECT_TRUE(input.quitRequested());
}
}  // namespace
