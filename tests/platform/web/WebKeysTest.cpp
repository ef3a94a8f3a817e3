// The browser's physical key names reach the game as the codes the desktop window gives
// for the same keys; names the desktop has no key for, or malformed ones, give 0.
#include <gtest/gtest.h>

#include "platform/web/WebKeys.h"

TEST(WebKeys, NamesGiveTheDesktopCodes) {
    const std::pair<const char*, int> cases[] = {
        {"KeyA", 65},         {"KeyZ", 90},        {"Digit0", 48},       {"Digit9", 57},
        {"F1", 112},          {"F12", 123},        {"F13", 124},         {"F24", 135},
        {"ArrowLeft", 37},    {"ArrowUp", 38},     {"ArrowRight", 39},   {"ArrowDown", 40},
        {"Enter", 13},        {"NumpadEnter", 13}, {"Space", 32},        {"ControlLeft", 17},
        {"ControlRight", 17}, {"ShiftLeft", 16},   {"ShiftRight", 16},   {"AltRight", 18},
        {"Escape", 27},       {"Backspace", 8},    {"Tab", 9},           {"Delete", 46},
        {"Numpad0", 96},      {"Numpad5", 101},    {"Numpad9", 105},     {"NumpadDivide", 111},
        {"MetaLeft", 91},     {"ContextMenu", 93}, {"BracketLeft", 219}, {"Quote", 222},
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(webVirtualKey(name), code);
    }
}

TEST(WebKeys, UnknownAndMalformedNamesGiveNothing) {
    for (const char* name : {"", "Key", "KeyAB", "Keya", "Digit", "Digit10", "F0", "F25", "F",
                             "F1x", "F99999999999", "Numpad10", "arrowup", "Lang1", "Fn"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(webVirtualKey(name), 0);
    }
}
