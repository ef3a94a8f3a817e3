// What reaches the terminal from a line a game wrote: control characters and bytes that
// are not UTF-8 escaped, every well-formed UTF-8 sequence kept, through both the string
// form and the line writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/TerminalText.h"

namespace {
// The text is a std::string, not a char pointer, because one row holds a NUL in its middle.
struct EscapeCase {
    const char* name;
    std::string text;
    std::string shown;
};

// ESC is shown as \033, every other escaped byte as \x and two lower-case hex digits, and a
// refused sequence is escaped byte by byte. Limits are tested from both sides: ed 9f bf is U+D7FF
// and stays, while ed a0 80 would be the surrogate U+D800 and is escaped. Some literals are split
// because a hex escape takes in every hex digit after it: \x9b followed by 2J would read as \x9b2.
const EscapeCase kCases[] = {
    {"plain text and a tab", "main.zem:3: boom\tnow", "main.zem:3: boom\tnow"},
    {"retitle and clear", "\x1b]0;title\x07\x1b[2J", "\\033]0;title\\x07\\033[2J"},
    {"line ends, NUL and DEL", std::string("a\nb\rc\0d\x7f", 8), "a\\x0ab\\x0dc\\x00d\\x7f"},
    {"UTF-8 of two, three and four bytes", "h\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
     "h\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
    {"last code points before the limits", "\xed\x9f\xbf \xef\xbf\xbf \xf4\x8f\xbf\xbf",
     "\xed\x9f\xbf \xef\xbf\xbf \xf4\x8f\xbf\xbf"},
    {"C1 control (CSI) and the first code point after them",
     "\xc2\x9b"
     "2J \xc2\xa0",
     "\\xc2\\x9b"
     "2J \xc2\xa0"},
    {"stray continuation and bytes never in UTF-8", "\x80 \xfe\xff \xc0\xaf \xc1\xbf",
     "\\x80 \\xfe\\xff \\xc0\\xaf \\xc1\\xbf"},
    {"overlong three and four bytes", "\xe0\x9f\xbf \xf0\x8f\xbf\xbf",
     "\\xe0\\x9f\\xbf \\xf0\\x8f\\xbf\\xbf"},
    {"surrogate and past U+10FFFF", "\xed\xa0\x80 \xf4\x90\x80\x80",
     "\\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80"},
    {"sequence cut by the next character",
     "\xe2\x82"
     "A \xf0\x9f\x98",
     "\\xe2\\x82"
     "A \\xf0\\x9f\\x98"},
    {"lead byte before a control", "\xc3\x1b[m", "\\xc3\\033[m"},
};

TEST(TerminalText, EscapesControlsAndInvalidBytesAndKeepsUtf8) {
    for (const EscapeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(terminalSafe(c.text), c.shown);

        char* buffer = nullptr;
        size_t size = 0;
        FILE* out = open_memstream(&buffer, &size);
        ASSERT_NE(out, nullptr);
        writeTerminalLine(out, c.text);
        // Closing flushes the stream and settles buffer and size, so neither may be read earlier;
        // the buffer must then be freed here.
        std::fclose(out);
        // The writer adds the one raw line end; those inside the text come out as \x0a.
        EXPECT_EQ(std::string(buffer, size), c.shown + "\n");
        std::free(buffer);
    }
}
}  // namespace
