// Events files: accepted lines, bad lines refused with their line number, and files that
// cannot be events files (a folder, a device, a line or a file too long) refused as read.
#include <gtest/gtest.h>

#include <string>

#include "game/EventScript.h"
#include "support/TestGame.h"

namespace {
// Events are looked up by exact frame: frame 3 gives its three events, frame 4 gives none and
// frame 5 gives its one, so eventsBefore is not cumulative. The comment line and the empty line
// add no event.
TEST(EventScript, ParsesEventsInFileOrderPerFrame) {
    EventScript script;
    std::string error;
    ASSERT_TRUE(script.parse(
        "# input\n3 stylusdown 10 20\n\n3 keydown 37\n5 close\n3 stylusup 10 20\r\n", error))
        << error;
    const auto frame3 = script.eventsBefore(3);
    // An assertion that stops the test, because the lines below index three elements.
    ASSERT_EQ(frame3.size(), 3u);
    EXPECT_EQ(frame3[0].kind, InputEvent::Kind::StylusDown);
    EXPECT_EQ(frame3[0].x, 10);
    EXPECT_EQ(frame3[0].y, 20);
    EXPECT_EQ(frame3[1].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(frame3[1].key, 37);
    // This event stands after the frame 5 line in the file and ends in CR LF, so events are
    // grouped by frame even when the file is not sorted, and the CR does not spoil the last
    // argument.
    EXPECT_EQ(frame3[2].kind, InputEvent::Kind::StylusUp);
    EXPECT_EQ(script.eventsBefore(5).size(), 1u);
    EXPECT_TRUE(script.eventsBefore(4).empty());
}

TEST(EventScript, RefusesBadLinesWithTheirNumberAndWord) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The range cases sit just outside the limits (-1 and 65536 for 0 to 65535). 4294967297 is
    // 2^32 + 1, which would pass as frame 1 if it were cut to 32 bits.
    const Case cases[] = {
        {"1 stylusdown 1", "line 2: \"stylusdown\" takes 2 arguments, not 1"},
        {"0 keydown 1",
         "line 2: expected FRAME KIND ARGS, and \"0\" is not a frame number (1 or more)"},
        {"x keydown 1",
         "line 2: expected FRAME KIND ARGS, and \"x\" is not a frame number (1 or more)"},
        {"3", "line 2: expected FRAME KIND ARGS, and the kind is missing"},
        {"1 keydown", "line 2: \"keydown\" takes 1 argument, not 0"},
        {"1 tap 1", "line 2: unknown event kind \"tap\""},
        {"1 keydown 1.5", "line 2: argument \"1.5\" is not an integer"},
        {"1 stylusmove -1 0", "line 2: position \"-1\" is out of range 0 to 65535"},
        {"1 stylusmove 0 65536", "line 2: position \"65536\" is out of range 0 to 65535"},
        {"1 close 3", "line 2: \"close\" takes 0 arguments, not 1"},
        {"1 keyup 70000", "line 2: key code \"70000\" is out of range 0 to 65535"},
        {"-2 keyup 1",
         "line 2: expected FRAME KIND ARGS, and \"-2\" is not a frame number (1 or more)"},
        {"4294967297 keyup 1", "line 2: frame number \"4294967297\" is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EventScript script;
        std::string error;
        EXPECT_FALSE(script.parse(std::string("1 keydown 13\n") + c.line + "\n", error));
        EXPECT_EQ(error, c.error);
    }
}
TEST(EventScript, LoadRefusesWhatCannotBeAnEventsFileAsItReads) {
    TempDir dir;
    const std::string line(EventScript::kMaxLineBytes - 1, ' ');
    // The event text is 12 characters, so replacing the first 12 spaces keeps the line at
    // kMaxLineBytes - 1 characters, which still loads.
    dir.write("longest.txt", "1 keydown 13" + line.substr(12) + "\n2 close\n");
    // Two more spaces make this line kMaxLineBytes + 1 characters before its line end.
    dir.write("long.txt", "1 keydown 13\n" + line + "  \n");
    // 600 line ends and 8 more bytes make 608, over the 512 passed below, while each line stays
    // short, so only the file limit can refuse it.
    dir.write("big.txt", std::string(600, '\n') + "1 close\n");
    struct Case {
        std::string path;
        size_t maxFileBytes;
        const char* error;  // Empty: loaded.
    };
    // /dev/zero has neither a line end nor an end of file, so the load returns only if the limit
    // is applied while reading.
    const Case cases[] = {
        {dir.path() + "longest.txt", EventScript::kMaxFileBytes, ""},
        {dir.path() + "long.txt", EventScript::kMaxFileBytes,
         "long.txt line 2: longer than 4096 bytes"},
        {"/dev/zero", EventScript::kMaxFileBytes, "/dev/zero line 1: longer than 4096 bytes"},
        {dir.path(), EventScript::kMaxFileBytes, " is a folder, not a file"},
        {dir.path() + "big.txt", 512, " is larger than 0 MiB"},
        {dir.path() + "missing.txt", EventScript::kMaxFileBytes, "cannot open events file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EventScript script;
        std::string error;
        const bool loaded = script.load(c.path, error, c.maxFileBytes);
        EXPECT_EQ(loaded, *c.error == '\0') << error;
        // A substring search, since the messages can hold the temporary folder's path; the empty
        // text of a loaded case matches at position 0.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
}  // namespace
