// Whole-path calls on Windows, over wide paths: the final path of an opened handle,
// file attributes, a probe file for writability, and GetModuleFileNameW.
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "common/SystemPaths.h"
#include "common/WidePath.h"

namespace {
DWORD attributesOf(const std::string& path) {
    const std::optional<std::wstring> wide = longPath(path);
    return wide ? GetFileAttributesW(wide->c_str()) : INVALID_FILE_ATTRIBUTES;
}
}  // namespace

bool resolvePath(const std::string& path, std::string& resolved) {
    const std::optional<std::wstring> wide = longPath(path);
    if (!wide) {
        errno = EINVAL;
        return false;
    }
    const HANDLE handle = CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errnoFromWindows(GetLastError());
        return false;
    }
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = 0;
    for (;;) {
        length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0 || length < final.size()) break;
        final.resize(length + 1);
    }
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (length == 0) {
        errno = errnoFromWindows(error);
        return false;
    }
    final.resize(length);
    resolved = pathFromWide(final);
    // A drive's root keeps its separator ("C:/"); other folders have none at the end.
    while (resolved.size() > 3 && resolved.back() == '/') resolved.pop_back();
    return true;
}

bool isFolderPath(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool isProgramFile(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool canWriteFolder(const std::string& path) {
    // The read-only bit means nothing on folders, so only making a file tells: a hidden
    // probe, gone when its handle closes.
    const std::optional<std::wstring> folder = longPath(path);
    if (!folder) return false;
    for (unsigned attempt = 0; attempt < 16; ++attempt) {
        wchar_t name[64];
        std::swprintf(name, 64, L"\\.zem-write-probe-%lu-%u.tmp", GetCurrentProcessId(), attempt);
        const HANDLE probe = CreateFileW(
            (*folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (probe != INVALID_HANDLE_VALUE) {
            CloseHandle(probe);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

std::string programFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A full buffer means the name was cut: try again with a bigger one.
        if (length < path.size()) {
            path.resize(length);
            return pathFromWide(path);
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

std::FILE* openPlayerStream(const std::string& path, const char* mode) {
    const std::optional<std::wstring> wide = longPath(path);
    const std::optional<std::wstring> wideMode = wideText(mode);
    if (!wide || !wideMode) {
        errno = EINVAL;
        return nullptr;
    }
    return _wfopen(wide->c_str(), wideMode->c_str());
}
