// Opening files and folders of a game folder with CreateFileW on the folder's own long
// path ("\\?\", so no name is read as a device) while its handle is held without
// FILE_SHARE_DELETE (so no folder on the way is renamed or swapped meanwhile), never
// through a reparse point (a symbolic link, a junction, a mount point), and only onto a
// disk file. Each handle becomes a C runtime descriptor, so the interface stays the same.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "common/FolderFile.h"
#include "common/FolderFileParts.h"
#include "common/WidePath.h"

namespace {
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A held folder lets its files be read, written and removed, but not itself be moved.
constexpr DWORD kShareFolder = FILE_SHARE_READ | FILE_SHARE_WRITE;
// FileDispositionInfoEx (Windows 10), which the headers name only for newer targets.
constexpr auto kDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr DWORD kFolderAccess =
    FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// A name that is one plain path component: no separator, no stream, no "." or "..".
bool isOneName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

// The path the system has for the open handle, in the long form; empty when it has none.
std::wstring finalPathOf(HANDLE handle) {
    constexpr DWORD kForm = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), kForm);
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length + 1);
    }
}

// Whether the handle is the file at `path` itself and was not reached through a link:
// a reparse point that the open followed after all (as some file systems do) leaves the
// handle on another path.
bool isAt(HANDLE handle, const std::wstring& path) {
    const std::wstring final = finalPathOf(handle);
    return !final.empty() &&
           CompareStringOrdinal(final.data(), static_cast<int>(final.size()), path.data(),
                                static_cast<int>(path.size()), TRUE) == CSTR_EQUAL;
}

FolderFile systemFailure(FileKind wanted, DWORD error) {
    const int code = errnoFromWindows(error);
    if (code == ENOENT) return folderFileFailure(wanted, FileFault::Missing);
    return folderFileFailure(wanted, FileFault::System, code);
}

// What the open handle is: None with the number of names for the kind wanted, else the
// refusal. A handle onto anything but a disk file (a console, a pipe) is a device; one
// that is not at `path` (when given) went through a link.
FolderFile classify(HANDLE handle, FileKind wanted, const std::wstring* path) {
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return folderFileFailure(wanted, FileFault::NotRegular, 0, FileKind::Device);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) return systemFailure(wanted, GetLastError());
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || (path && !isAt(handle, *path)))
        return folderFileFailure(wanted, FileFault::Link, 0, FileKind::Link);
    const FileKind type =
        info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::Folder : FileKind::Regular;
    if (type != wanted) return folderFileFailure(wanted, FileFault::NotRegular, 0, type);
    FolderFile file = folderFileFailure(wanted, FileFault::None, 0, type);
    file.links = info.nNumberOfLinks;
    return file;
}

// Opens `path` and keeps the handle, as a descriptor, when it is the kind wanted (and,
// when the open must not follow links, still at `path`).
FolderFile openChecked(const std::wstring& path, FileKind wanted, DWORD access, DWORD share,
                       DWORD disposition, DWORD flags, int crtFlags) {
    const HANDLE handle = CreateFileW(path.c_str(), access, share, nullptr, disposition,
                                      flags | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return systemFailure(wanted, GetLastError());
    const bool noLinks = (flags & FILE_FLAG_OPEN_REPARSE_POINT) != 0;
    FolderFile file = classify(handle, wanted, noLinks ? &path : nullptr);
    if (file.fault != FileFault::None) {
        CloseHandle(handle);
        return file;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), crtFlags);
    if (fd < 0) {
        CloseHandle(handle);
        return folderFileFailure(wanted, FileFault::System, EMFILE);
    }
    file.fd = Descriptor(fd);
    return file;
}

// Looks at what stands under the name without following it and without reading it.
FolderFile lookAt(const std::wstring& path, FileKind wanted) {
    const HANDLE handle =
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return systemFailure(wanted, GetLastError());
    FolderFile file = classify(handle, wanted, &path);
    CloseHandle(handle);
    return file;
}
}  // namespace

std::optional<std::wstring> pathInFolder(int folder, const std::string& name) {
    const HANDLE handle = folder >= 0 ? handleOf(folder) : INVALID_HANDLE_VALUE;
    if (handle == INVALID_HANDLE_VALUE || !isOneName(name)) return std::nullopt;
    const std::optional<std::wstring> wideName = wideText(name);
    if (!wideName) return std::nullopt;
    std::wstring path = finalPathOf(handle);
    if (path.empty()) return std::nullopt;
    if (path.back() != L'\\') path += L'\\';
    return path + *wideName;
}

FolderFile openInFolder(int folder, const std::string& name, int flags) {
    const FileKind regular = FileKind::Regular;
    const std::optional<std::wstring> path = pathInFolder(folder, name);
    if (!path) return folderFileFailure(regular, FileFault::System, folder < 0 ? EBADF : EINVAL);
    FolderFile seen = lookAt(*path, regular);
    const bool creating = (flags & O_CREAT) != 0 && seen.fault == FileFault::Missing;
    if (seen.fault != FileFault::None && !creating) return seen;
    const int mode = flags & (O_RDONLY | O_WRONLY | O_RDWR);
    DWORD access = FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    if (mode != O_WRONLY) access |= GENERIC_READ;
    if (mode != O_RDONLY) access |= GENERIC_WRITE;
    const DWORD disposition = (flags & O_CREAT) == 0  ? OPEN_EXISTING
                              : (flags & O_EXCL) != 0 ? CREATE_NEW
                                                      : OPEN_ALWAYS;
    // FILE_SHARE_DELETE: a file the game has open may still be removed, as elsewhere.
    return openChecked(*path, regular, access, kShareAll, disposition, FILE_FLAG_OPEN_REPARSE_POINT,
                       mode | (flags & O_APPEND) | O_BINARY);
}

FolderFile lookInFolder(int folder, const std::string& name) {
    const std::optional<std::wstring> path = pathInFolder(folder, name);
    if (!path)
        return folderFileFailure(FileKind::Regular, FileFault::System, folder < 0 ? EBADF : EINVAL);
    return lookAt(*path, FileKind::Regular);
}

FolderFile openSubfolder(int folder, const std::string& name, bool create) {
    const FileKind wanted = FileKind::Folder;
    const std::optional<std::wstring> path = pathInFolder(folder, name);
    if (!path) return folderFileFailure(wanted, FileFault::System, folder < 0 ? EBADF : EINVAL);
    if (create) CreateDirectoryW(path->c_str(), nullptr);  // An existing one is fine.
    FolderFile seen = lookAt(*path, wanted);
    if (seen.fault != FileFault::None) return seen;
    return openChecked(*path, wanted, kFolderAccess, kShareFolder, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, O_RDONLY);
}

FolderFile openFolderPath(const std::string& path) {
    const std::optional<std::wstring> wide = longPath(path);
    if (!wide) return folderFileFailure(FileKind::Folder, FileFault::System, EINVAL);
    // The player's own path: links on the way and at its end are followed.
    return openChecked(*wide, FileKind::Folder, kFolderAccess, kShareFolder, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, O_RDONLY);
}

FolderFile openFilePath(const std::string& path) {
    const std::optional<std::wstring> wide = longPath(path);
    if (!wide) return folderFileFailure(FileKind::Regular, FileFault::System, EINVAL);
    return openChecked(*wide, FileKind::Regular, GENERIC_READ, kShareAll, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                       O_RDONLY | O_BINARY);
}

int openPlayerFile(const std::string& path) {
    const std::optional<std::wstring> wide = longPath(path);
    if (!wide) {
        errno = EINVAL;
        return -1;
    }
    const HANDLE handle = CreateFileW(wide->c_str(), GENERIC_READ, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errnoFromWindows(GetLastError());
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), O_RDONLY | O_BINARY);
    if (fd < 0) CloseHandle(handle);
    return fd;
}

bool removeInFolder(int folder, const std::string& name) {
    const std::optional<std::wstring> path = pathInFolder(folder, name);
    if (!path) return false;
    // Opened without following a link and never a folder (no backup semantics).
    const HANDLE handle =
        CreateFileW(path->c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    // The name goes at once, even while the game still has the file open, as on POSIX;
    // a system without that way marks the file and its name goes at the last close.
    FILE_DISPOSITION_INFO_EX atOnce{FILE_DISPOSITION_FLAG_DELETE |
                                    FILE_DISPOSITION_FLAG_POSIX_SEMANTICS};
    FILE_DISPOSITION_INFO atClose{TRUE};
    const bool removed =
        SetFileInformationByHandle(handle, kDispositionInfoEx, &atOnce, sizeof atOnce) ||
        SetFileInformationByHandle(handle, FileDispositionInfo, &atClose, sizeof atClose);
    CloseHandle(handle);
    return removed;
}

bool fileStatus(int fd, FileStatus& status) {
    const HANDLE handle = handleOf(fd);
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info)) {
        errno = EBADF;
        return false;
    }
    const auto join = [](DWORD high, DWORD low) {
        return (static_cast<uint64_t>(high) << 32) | low;
    };
    status.device = info.dwVolumeSerialNumber;
    status.number = join(info.nFileIndexHigh, info.nFileIndexLow);
    status.size = join(info.nFileSizeHigh, info.nFileSizeLow);
    // Times in units of 100 ns; the change time also moves when only the attributes do.
    status.modifiedNs = static_cast<int64_t>(
        join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime) * 100);
    FILE_BASIC_INFO basic{};
    status.changedNs = GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)
                           ? basic.ChangeTime.QuadPart * 100
                           : status.modifiedNs;
    status.links = info.nNumberOfLinks;
    status.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

int64_t readAt(int fd, void* buffer, size_t count, uint64_t offset) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const DWORD asked = count > INT_MAX ? INT_MAX : static_cast<DWORD>(count);
    if (ReadFile(handle, buffer, asked, &got, &at)) return got;
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF) return 0;
    errno = errnoFromWindows(error);
    return -1;
}

int syncFile(int fd) {
    const HANDLE handle = handleOf(fd);
    if (handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle)) return 0;
    errno = EIO;
    return -1;
}
