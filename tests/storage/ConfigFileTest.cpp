// The config module without Lua: every call without a file reports its pair, names that
// make no user file leave none current, a reopen writes the file before, and zem.ini
// ignores the encoding key.
#include <gtest/gtest.h>

#include "storage/ConfigFile.h"
#include "support/GameFolder.h"
#include "text/TextTestSupport.h"

namespace {
// Each refused call has its own failure value: false from the writes, nullopt from the number read
// and -1 from the string read. The defaults 3 and "d" are not handed back, so a caller can tell a
// closed file from a missing key.
TEST(ConfigFile, WithoutAFileEveryCallReportsItsPair) {
    LogCapture log;
    ConfigFile config;
    char text[ConfigFile::kMaxReadLength];
    EXPECT_FALSE(config.writeNumber("s", "k", 1));
    EXPECT_FALSE(config.writeString("s", "k", "v"));
    EXPECT_EQ(config.readNumber("s", "k", 3), std::nullopt);
    EXPECT_EQ(config.readString("s", "k", "d", text), -1);
    for (const char* name :
         {"WRITECONFIGNUMBER", "WRITECONFIGSTRING", "READCONFIGNUMBER", "READCONFIGSTRING"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(log.count(std::string(name) + ": SETTINGS FILE NOT OPENED"), 1);
        EXPECT_EQ(log.count(std::string("ERR||") + name + ": SETTINGS FILE NOT OPENED"), 1);
    }
    EXPECT_TRUE(config.close());  // Nothing to write.
}

TEST(ConfigFile, OpensUserFilesAndTheRuntimesOwnAndWritesOnReopen) {
    GameFolder folder;
    ConfigFile config;
    const std::string tooLong(300, 'a');
    // The explicit length 3 keeps the zero byte inside the name; without it the view would stop at
    // "a", an ordinary name.
    const std::optional<std::string_view> refused[] = {std::nullopt, "../up", "..",
                                                       std::string_view("a\0b", 3), tooLong};
    for (const auto& name : refused) {
        SCOPED_TRACE(name ? std::string(*name) : "none");
        EXPECT_FALSE(config.open(name, std::nullopt));
        EXPECT_FALSE(config.isOpen());
    }
    ASSERT_TRUE(config.open("cfg", std::nullopt));
    EXPECT_TRUE(config.writeString("s", "k", "42"));
    ASSERT_TRUE(config.open("ZEM.ini", uint8_t{7}));  // Writes cfg first.
    EXPECT_EQ(folder.dir().read("userdata/cfg.zemff"), "[s]\nk=42\n\n");
    EXPECT_TRUE(config.writeNumber("startup", "fps", 30));
    EXPECT_TRUE(config.close());
    EXPECT_FALSE(config.isOpen());
    // Plain text here shows that key 7 had no effect on zem.ini.
    EXPECT_EQ(folder.dir().read("zem.ini"), "[startup]\nfps=30\n\n");

    ASSERT_TRUE(config.open("cfg", std::nullopt));
    char text[ConfigFile::kMaxReadLength];
    const long length = config.readString("s", "k", "none", text);
    // The text is cut by the returned length, so the check does not rely on a terminator in the
    // buffer.
    EXPECT_EQ(std::string(text, static_cast<size_t>(length)), "42");
    // Written as the string "42", the value also reads as a number; the default counts only for a
    // missing key, as -5 does next.
    EXPECT_EQ(config.readNumber("s", "k", 0), 42);
    EXPECT_EQ(config.readNumber("s", "missing", -5), -5);
}
}  // namespace
