// Escaping names for Windows and spotting paths that reach past a plain relative path.
#include "common/WindowsNames.h"

#include <array>
#include <cctype>

namespace {
// Whether `base` (a name without its extension) is a device name.
bool isDeviceName(std::string_view base) {
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    std::string upper;
    for (char c : base) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static constexpr std::array<std::string_view, 6> kPlain = {"CON", "PRN",    "AUX",
                                                               "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view device : kPlain)
        if (upper == device) return true;
    if (upper.size() < 4 || (upper.compare(0, 3, "COM") != 0 && upper.compare(0, 3, "LPT") != 0))
        return false;
    const std::string_view number = std::string_view(upper).substr(3);
    // A digit, or the superscripts one, two and three, which Windows also takes.
    return (number.size() == 1 && std::isdigit(static_cast<unsigned char>(number[0]))) ||
           number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

void appendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}
}  // namespace

bool isWindowsSpecialPath(std::string_view path) {
    return path.find_first_of("\\:") != std::string_view::npos;
}

std::string windowsSafeName(std::string_view name) {
    static constexpr std::string_view kRefused = "%<>:\"/\\|?*";
    size_t keptEnd = name.size();  // Trailing dots and spaces are escaped from here.
    while (keptEnd > 0 && (name[keptEnd - 1] == '.' || name[keptEnd - 1] == ' ')) --keptEnd;
    const bool device = isDeviceName(name.substr(0, name.find('.')));
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        const bool escaped = c < 0x20 || kRefused.find(static_cast<char>(c)) != kRefused.npos ||
                             i >= keptEnd || (device && i == 0);
        if (escaped)
            appendEscaped(out, c);
        else
            out += static_cast<char>(c);
    }
    return out;
}
