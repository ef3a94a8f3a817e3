// Events files: accepted lines, and bad lines refused with their line number.
#include <gtest/gtest.h>

#include "framework/EventScript.h"

namespace {
TEST(EventScript, ParsesEventsInFileOrderPerFrame) {
    EventScript script;
    std::string error;
    // Comment and blank lines are skipped, a CRLF ending is accepted, and frames need not rise:
    // the last line goes back to frame 3 after frame 5.
    ASSERT_TRUE(script.parse(
        "# input\n3 stylusdown 10 20\n\n3 keydown 37\n5 close\n3 stylusup 10 20\r\n", error))
        << error;
    const auto frame3 = script.eventsBefore(3);
    ASSERT_EQ(frame3.size(), 3u);
    EXPECT_EQ(frame3[0].kind, InputEvent::Kind::StylusDown);
    EXPECT_EQ(frame3[0].x, 10);
    EXPECT_EQ(frame3[0].y, 20);
    EXPECT_EQ(frame3[1].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(frame3[1].key, 37);
    EXPECT_EQ(frame3[2].kind, InputEvent::Kind::StylusUp);
    // The counts are for the one frame asked for, not a running total: 5 gives just its close, and
    // 4 has no lines.
    EXPECT_EQ(script.eventsBefore(5).size(), 1u);
    EXPECT_TRUE(script.eventsBefore(4).empty());
}

TEST(EventScript, RefusesBadLinesWithTheirNumber) {
    // 4294967297 is 2^32 + 1, so cut to 32 bits it would pass as frame 1; 70000 likewise does not
    // fit in 16 bits.
    const char* bad[] = {
        "1 stylusdown 1", "0 keydown 1",   "x keydown 1",        "1 keydown",
        "1 jump 1",       "1 keydown 1.5", "1 stylusmove -1 0",  "1 close 3",
        "1 keyup 70000",  "-2 keyup 1",    "4294967297 keyup 1", "4294967297 close",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        EventScript script;
        std::string error;
        // A good line goes first, so the parser must really count lines to report 2.
        EXPECT_FALSE(script.parse(std::string("1 keydown 13\n") + line + "\n", error));
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}
}  // namespace
