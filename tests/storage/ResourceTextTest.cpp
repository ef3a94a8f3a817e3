// The text-resource module without Lua: opening an archive entry replaces the current
// resource, a name the archive lacks leaves none, and line mode splits on every kind of
// line end.
#include <gtest/gtest.h>

#include <string>

#include "storage/ResourceText.h"
#include "text/TextTestSupport.h"

namespace {
TEST(ResourceText, OpensEntriesAndAFailedOpenLeavesNone) {
    ScopedArchive archive{{{"lines.txt", bytesOf("a\r\nbc\rd\n\ne")}, {"empty.txt", {}}}};
    LogCapture log;
    ResourceText text;
    ASSERT_TRUE(text.open("lines.txt", true));
    EXPECT_EQ(text.size(), 10u);
    const char* lines[] = {"a", "bc", "d", "", "e"};
    ASSERT_EQ(text.lineCount(), std::size(lines));
    for (size_t n = 0; n < std::size(lines); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(text.line(static_cast<int64_t>(n)), lines[n]);
    }
    ASSERT_TRUE(text.open("empty.txt", false));  // Replaces the resource before.
    EXPECT_EQ(text.size(), 0u);
    EXPECT_EQ(text.lineCount(), 0u);
    for (const char* name : {"missing.txt", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(name ? name : "none");
        EXPECT_FALSE(text.open(name, true));
        EXPECT_FALSE(text.present());
    }
    EXPECT_EQ(log.count("OPENRES: UNABLE TO EXTRACT RESOURCE FILE missing.txt!"), 1);
    EXPECT_EQ(log.count("ERR||OPENRES: UNABLE TO EXTRACT RESOURCE FILE !"), 1);
    EXPECT_FALSE(text.clear());
}
}  // namespace
