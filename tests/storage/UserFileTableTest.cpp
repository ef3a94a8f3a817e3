// The user-file module without Lua: the lowest free descriptor, all ten taken, names
// that open nothing, and closing what is not open, each failure with its pair.
#include <gtest/gtest.h>

#include <string>

#include "storage/UserFileTable.h"
#include "support/GameFolder.h"
#include "text/TextTestSupport.h"

namespace {
int openNamed(UserFileTable& files, const std::string& name, const char* mode) {
    return files.open(name.data(), name.size(), mode);
}

// A text followed by a number, e.g. "f3".
std::string numbered(std::string text, int number) {
    text += std::to_string(number);
    return text;
}

TEST(UserFileTable, DescriptorsAreTheLowestFreeAndFailuresSayWhich) {
    GameFolder folder;
    LogCapture log;
    UserFileTable files;
    for (int i = 0; i < UserFileTable::kDescriptors; ++i)
        ASSERT_EQ(openNamed(files, numbered("f", i), "write"), i);
    EXPECT_EQ(openNamed(files, "more", "r"), -1);  // All ten are taken.
    EXPECT_EQ(log.count("OPENFILE - UNABLE TO OPEN FILE more"), 1);
    EXPECT_TRUE(files.close(3));
    EXPECT_EQ(openNamed(files, "f3", "r"), 3);

    EXPECT_TRUE(files.close(3));
    const struct {
        const char* data;
        size_t length;
        const char* line;
    } refused[] = {
        {nullptr, 0, "OPENFILE - UNABLE TO OPEN FILE "},
        {"../up", 5, "OPENFILE - UNABLE TO OPEN FILE ../up"},
        {"a\0b", 3, "OPENFILE - UNABLE TO OPEN FILE a"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(files.open(r.data, r.length, "w"), -1);
        EXPECT_EQ(log.count(r.line), 1);
    }
    for (int descriptor : {3, -1, 10}) {
        SCOPED_TRACE(descriptor);
        EXPECT_FALSE(files.close(descriptor));
        EXPECT_EQ(log.count(numbered("CLOSEFILE - UNABLE TO CLOSE FILE ", descriptor)), 1);
    }
}
}  // namespace
