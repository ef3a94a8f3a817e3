// Browser key names to virtual-key codes: letters, top-row digits and F1-F12 by their
// position in the name, the other keys from a table.
#include "framework/WebKeys.h"

#include <utility>

namespace {
// Whether `text` is `prefix` followed by a number in [low, high]; the number goes to n.
bool numbered(std::string_view text, std::string_view prefix, int low, int high, int& n) {
    if (text.size() <= prefix.size() || text.substr(0, prefix.size()) != prefix) return false;
    n = 0;
    for (char c : text.substr(prefix.size())) {
        if (c < '0' || c > '9' || n > 100) return false;
        n = n * 10 + (c - '0');
    }
    return n >= low && n <= high;
}
}  // namespace

int webVirtualKey(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return code[3];
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return code[5];
    int n = 0;
    if (numbered(code, "F", 1, 12, n)) return 111 + n;
    static constexpr std::pair<std::string_view, int> kKeys[] = {
        {"ArrowUp", 38},      {"ArrowDown", 40},   {"ArrowLeft", 37},  {"ArrowRight", 39},
        {"Enter", 13},        {"NumpadEnter", 13}, {"Space", 32},      {"ControlLeft", 17},
        {"ControlRight", 17}, {"ShiftLeft", 16},   {"ShiftRight", 16}, {"AltLeft", 18},
        {"AltRight", 18},     {"Escape", 27},      {"Backspace", 8},   {"Tab", 9},
        {"Home", 36},         {"End", 35},         {"PageUp", 33},     {"PageDown", 34},
        {"Insert", 45},       {"Delete", 46},
    };
    for (const auto& [name, vk] : kKeys)
        if (name == code) return vk;
    return 0;
}
