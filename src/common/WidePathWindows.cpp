// Converting paths between UTF-8 and UTF-16 with MultiByteToWideChar and
// WideCharToMultiByte, the long "\\?\" form, and Windows errors as errno values.
#include <windows.h>

#include <cerrno>

#include "common/WidePath.h"

// Zero bytes are refused before converting, because callers pass the result on as a C string,
// which would end there. Empty text is answered separately, since MultiByteToWideChar reports a
// size of 0 as an error.
std::optional<std::wstring> wideText(const std::string& text) {
    if (text.find('\0') != std::string::npos) return std::nullopt;
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    // The first call only measures and the second fills. The size is given explicitly, so no
    // terminator is counted, and MB_ERR_INVALID_CHARS makes malformed UTF-8 fail instead of
    // turning into U+FFFD.
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(),
                            length) != length)
        return std::nullopt;
    return wide;
}

std::string utf8FromWide(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::optional<std::wstring> longPath(const std::string& path) {
    std::optional<std::wstring> wide = wideText(path);
    if (!wide || wide->empty()) return std::nullopt;
    // Returned before the '/' loop below: the system takes names in the long form literally, so
    // nothing in them may be rewritten.
    if (wide->rfind(L"\\\\?\\", 0) == 0) return wide;
    for (wchar_t& c : *wide)
        if (c == L'/') c = L'\\';
    // With no buffer the call returns the size including the terminator; the second call returns
    // the length without it. A result that is not below the buffer size therefore means the path
    // grew in between, for instance through a change of current folder.
    DWORD length = GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
    if (length == 0) return std::nullopt;
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(wide->c_str(), length, full.data(), nullptr);
    if (length == 0 || length >= full.size()) return std::nullopt;
    full.resize(length);
    if (full.rfind(L"\\\\.\\", 0) == 0) return std::nullopt;  // A device, never a file.
    // No separator at the end ("C:\" keeps its own): the long form takes names as they
    // are, so "folder\" + "\name" would hold an empty one.
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    // The device test has to come first, since "\\.\" also starts with two backslashes. Here
    // "\\server\share" loses those two and becomes "\\?\UNC\server\share".
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::string pathFromWide(const std::wstring& path) {
    std::wstring text = path;
    // The UNC form is tested first because it also begins with "\\?\". "\\?\UNC\server\share" ends
    // as "//server/share", and "\\?\C:\games" as "C:/games".
    if (text.rfind(L"\\\\?\\UNC\\", 0) == 0)
        text = L"\\\\" + text.substr(8);
    else if (text.rfind(L"\\\\?\\", 0) == 0)
        text = text.substr(4);
    for (wchar_t& c : text)
        if (c == L'\\') c = L'/';
    return utf8FromWide(text);
}

// Several Windows codes share one errno, so the way back is lost. Whatever is not listed gives
// EIO, and that includes 0, so this is meant for calls that have failed.
int errnoFromWindows(unsigned long error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_PARAMETER:
        case ERROR_NO_UNICODE_TRANSLATION:
            return EINVAL;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_DIR_NOT_EMPTY:
            return ENOTEMPTY;
        default:
            return EIO;
    }
}
