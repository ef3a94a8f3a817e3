// The name rules a Windows player applies, checked here on any system: which paths a
// sandboxed game may not name there, and the escaping of user file names, which must
// keep every name apart and leave nothing a device, a stream or a cut name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/WindowsNames.h"

namespace {
TEST(WindowsNames, PathsThatReachADriveAServerOrAStream) {
    const struct {
        const char* path;
        bool special;
    } kCases[] = {
        {"scripts/enemy.lua", false}, {"/game/x.lua", false},  {"con.lua", false},
        {"C:\\x.lua", true},          {"C:x.lua", true},       {"c:/windows/x.lua", true},
        {"\\\\server\\share", true},  {"\\\\?\\C:\\x", true},  {"a\\b.lua", true},
        {"save.lua:hidden", true},    {"lib/a:b/c.lua", true}, {"", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isWindowsSpecialPath(c.path), c.special);
    }
}

TEST(WindowsNames, EscapesWhatWindowsCannotStoreAsItIs) {
    const struct {
        std::string name;
        std::string stored;
    } kCases[] = {
        {"save.zemff", "save.zemff"},
        {"h\xc3\xa9ros 1.zemff", "h\xc3\xa9ros 1.zemff"},
        {"100%.zemff", "100%25.zemff"},
        {"a:b.zemff", "a%3Ab.zemff"},
        {"<>\"|?*.zemff", "%3C%3E%22%7C%3F%2A.zemff"},
        {std::string("tab\there\x01.zemff"), "tab%09here%01.zemff"},
        {"CON.zemff", "%43ON.zemff"},
        {"con", "%63on"},
        {"Nul.tar.zemff", "%4Eul.tar.zemff"},
        {"AUX .zemff", "%41UX .zemff"},
        {"com1.zemff", "%63om1.zemff"},
        {"LPT9", "%4CPT9"},
        {"COM\xc2\xb9.zemff", "%43OM\xc2\xb9.zemff"},
        {"CONIN$.zemff", "%43ONIN$.zemff"},
        {"console.zemff", "console.zemff"},
        {"COM10.zemff", "COM10.zemff"},
        {"LPT.zemff", "LPT.zemff"},
        {"trailing. .", "trailing%2E%20%2E"},
        {"..", "%2E%2E"},
        {"", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(windowsSafeName(c.name), c.stored);
    }
}

TEST(WindowsNames, DifferentNamesStayDifferent) {
    // Names that would meet if '%' or a device's first letter were not escaped.
    const std::string kNames[] = {"a:b",   "a%3Ab", "a%253Ab", "CON", "%43ON",
                                  "%43on", "x.",    "x%2E",    "x",   "NUL.x"};
    std::set<std::string> stored;
    for (const std::string& name : kNames) stored.insert(windowsSafeName(name));
    EXPECT_EQ(stored.size(), std::size(kNames));
}
}  // namespace
