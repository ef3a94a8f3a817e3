// The conversions through the system's own converters, refusing what is not UTF-8.
#include "platform/windows/WideText.h"

#include <windows.h>

std::optional<std::wstring> wideFromUtf8(std::string_view text) {
    // The system converter fails on a zero length, so without this an empty text would come back
    // as invalid.
    if (text.empty()) return std::wstring();
    if (text.size() > 0x7FFFFFFF) return std::nullopt;
    const int length = static_cast<int>(text.size());
    // With no output buffer this call only measures: it returns the UTF-16 units needed, or 0 when
    // the flag makes it reject malformed UTF-8.
    const int units =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (units <= 0) return std::nullopt;
    std::wstring wide(static_cast<size_t>(units), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(),
                            units) != units)
        return std::nullopt;
    return wide;
}

std::string utf8FromWide(std::wstring_view text) {
    // The converter takes an int length; an oversized text gives the same empty result as an empty
    // one.
    if (text.empty() || text.size() > 0x7FFFFFFF) return std::string();
    const int length = static_cast<int>(text.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string narrow(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}
