// Browser key names to virtual-key codes through the desktop's key table: each name is
// turned into the SDL key code of the same key, which the table then translates.
#include "platform/web/WebKeys.h"

#include <SDL_keycode.h>

#include <utility>

#include "input/KeyTable.h"

namespace {
// Whether `text` is `prefix` followed by a number in [low, high]; the number goes to n.
bool numbered(std::string_view text, std::string_view prefix, int low, int high, int& n) {
    // At least one and at most two characters may follow the prefix, so a bare "F" fails,
    // "NumpadEnter" is left for the name table, and n cannot overflow.
    if (text.size() <= prefix.size() || text.size() > prefix.size() + 2 ||
        text.substr(0, prefix.size()) != prefix)
        return false;
    n = 0;
    for (char c : text.substr(prefix.size())) {
        // n may already hold part of a number when this fails, so callers use it only after a true
        // result.
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n >= low && n <= high;
}

int sdlKeyOf(std::string_view code) {
    int n = 0;
    // SDL's letter codes run in alphabetical order, so the distance from 'A' picks the key: "KeyC"
    // gives SDLK_a + 2, which is SDLK_c.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return SDLK_a + (code[3] - 'A');
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return SDLK_0 + (code[5] - '0');
    // SDL places keypad 0 after keypad 9, not before 1, so zero needs its own case; "Numpad7"
    // gives SDLK_KP_1 + 6.
    if (numbered(code, "Numpad", 0, 9, n)) return n == 0 ? SDLK_KP_0 : SDLK_KP_1 + (n - 1);
    // F1 to F12 and F13 to F24 are two separate runs of SDL codes, so one offset from F1 cannot
    // cover both: "F14" is SDLK_F13 + 1.
    if (numbered(code, "F", 1, 12, n)) return SDLK_F1 + (n - 1);
    if (numbered(code, "F", 13, 24, n)) return SDLK_F13 + (n - 13);
    // Names that follow no numeric or alphabetical pattern. The left and right system keys appear
    // twice because browsers have used both the Meta and the OS names for them.
    static constexpr std::pair<std::string_view, SDL_Keycode> kNames[] = {
        {"Backspace", SDLK_BACKSPACE},
        {"Tab", SDLK_TAB},
        {"NumpadClear", SDLK_CLEAR},
        {"Enter", SDLK_RETURN},
        {"NumpadEnter", SDLK_KP_ENTER},
        {"ShiftLeft", SDLK_LSHIFT},
        {"ShiftRight", SDLK_RSHIFT},
        {"ControlLeft", SDLK_LCTRL},
        {"ControlRight", SDLK_RCTRL},
        {"AltLeft", SDLK_LALT},
        {"AltRight", SDLK_RALT},
        {"Pause", SDLK_PAUSE},
        {"CapsLock", SDLK_CAPSLOCK},
        {"Escape", SDLK_ESCAPE},
        {"Space", SDLK_SPACE},
        {"PageUp", SDLK_PAGEUP},
        {"PageDown", SDLK_PAGEDOWN},
        {"End", SDLK_END},
        {"Home", SDLK_HOME},
        {"ArrowLeft", SDLK_LEFT},
        {"ArrowUp", SDLK_UP},
        {"ArrowRight", SDLK_RIGHT},
        {"ArrowDown", SDLK_DOWN},
        {"Insert", SDLK_INSERT},
        {"Delete", SDLK_DELETE},
        {"MetaLeft", SDLK_LGUI},
        {"MetaRight", SDLK_RGUI},
        {"OSLeft", SDLK_LGUI},
        {"OSRight", SDLK_RGUI},
        {"ContextMenu", SDLK_APPLICATION},
        {"NumpadMultiply", SDLK_KP_MULTIPLY},
        {"NumpadAdd", SDLK_KP_PLUS},
        {"NumpadComma", SDLK_KP_COMMA},
        {"NumpadSubtract", SDLK_KP_MINUS},
        {"NumpadDecimal", SDLK_KP_PERIOD},
        {"NumpadDivide", SDLK_KP_DIVIDE},
        {"NumLock", SDLK_NUMLOCKCLEAR},
        {"ScrollLock", SDLK_SCROLLLOCK},
        {"Semicolon", SDLK_SEMICOLON},
        {"Equal", SDLK_EQUALS},
        {"Comma", SDLK_COMMA},
        {"Minus", SDLK_MINUS},
        {"Period", SDLK_PERIOD},
        {"Slash", SDLK_SLASH},
        {"Backquote", SDLK_BACKQUOTE},
        {"BracketLeft", SDLK_LEFTBRACKET},
        {"Backslash", SDLK_BACKSLASH},
        {"BracketRight", SDLK_RIGHTBRACKET},
        {"Quote", SDLK_QUOTE},
    };
    // The whole name must match, including its case; an unlisted or empty name falls through to
    // SDLK_UNKNOWN.
    for (const auto& [name, key] : kNames)
        if (name == code) return key;
    return SDLK_UNKNOWN;
}
}  // namespace

int webVirtualKey(std::string_view code) {
    const int key = sdlKeyOf(code);
    // An unrecognised name gives 0 without consulting the desktop table. WebWindow::key drops code
    // 0, so such a key queues no event.
    return key == SDLK_UNKNOWN ? 0 : virtualKeyFor(key);
}
