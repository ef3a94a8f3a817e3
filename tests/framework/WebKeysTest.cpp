// The browser's key names give the same virtual-key codes as the desktop window gives
// for the same physical keys; names of keys the desktop ignores give 0.
#include <SDL.h>
#include <gtest/gtest.h>

#include "framework/SdlWindow.h"
#include "framework/WebKeys.h"

// Compares the results of webVirtualKey() and SdlWindow::virtualKey() with each other rather than
// with fixed numbers, so a code changed on one side only fails here.
TEST(WebKeys, SameCodesAsTheDesktopWindow) {
    // Runs of keys are held by their ends (A and Z, 0 and 9, F1 and F12); left and right modifiers
    // and the two Enter keys get a row each.
    const std::pair<const char*, int> cases[] = {
        {"KeyA", SDLK_a},
        {"KeyZ", SDLK_z},
        {"Digit0", SDLK_0},
        {"Digit9", SDLK_9},
        {"F1", SDLK_F1},
        {"F12", SDLK_F12},
        {"ArrowUp", SDLK_UP},
        {"ArrowDown", SDLK_DOWN},
        {"ArrowLeft", SDLK_LEFT},
        {"ArrowRight", SDLK_RIGHT},
        {"Enter", SDLK_RETURN},
        {"NumpadEnter", SDLK_KP_ENTER},
        {"Space", SDLK_SPACE},
        {"ControlLeft", SDLK_LCTRL},
        {"ControlRight", SDLK_RCTRL},
        {"ShiftLeft", SDLK_LSHIFT},
        {"ShiftRight", SDLK_RSHIFT},
        {"AltLeft", SDLK_LALT},
        {"Escape", SDLK_ESCAPE},
        {"Backspace", SDLK_BACKSPACE},
        {"Tab", SDLK_TAB},
        {"Home", SDLK_HOME},
        {"End", SDLK_END},
        {"PageUp", SDLK_PAGEUP},
        {"PageDown", SDLK_PAGEDOWN},
        {"Insert", SDLK_INSERT},
        {"Delete", SDLK_DELETE},
        {"CapsLock", SDLK_CAPSLOCK},
        {"Numpad5", SDLK_KP_5},
    };
    for (const auto& [name, sdlKey] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(webVirtualKey(name), SdlWindow::virtualKey(sdlKey));
    }
}

TEST(WebKeys, MalformedNamesAreIgnored) {
    // Near misses of the accepted forms: "Digit10" has one character too many, "F0" and "F13" lie
    // just outside F1 to F12, and 99999999999 does not fit in 32 bits, so it must not wrap round
    // to a valid key.
    for (const char* name : {"", "Key", "KeyAB", "Keya", "Digit", "Digit10", "F0", "F13", "F",
                             "F1x", "F99999999999", "arrowup"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(webVirtualKey(name), 0);
    }
}
