// Replacing a file on Windows: the temporary file is created new (CREATE_NEW, so never
// through a planted link), written, flushed with FlushFileBuffers and closed, then
// renamed over the old file in one step that leaves the old file or the new one whole:
// with POSIX semantics where the system has them (the old file may then still be open,
// as zem.dat is while the game runs), else by MoveFileExW(MOVEFILE_REPLACE_EXISTING).
// Where neither can because the old file is open, ReplaceFileW does it: it copes with
// that, but is not one step on every system (killed in the middle it may leave only the
// temporary file), so it is the last way. A virus scanner or an editor that holds the
// old file open without sharing makes every way fail for a moment: they are tried again
// a few times.
#include <fcntl.h>
#include <unistd.h>
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "common/FileReplaceParts.h"
#include "common/FolderFile.h"
#include "common/WidePath.h"

namespace {
constexpr int kSwapAttempts = 10;
// FileRenameInfoEx (Windows 10), which the headers name only for newer targets.
constexpr auto kRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// Creates the temporary file beside the target, exclusively; its name is in `created`.
int createTemporary(int folder, const std::string& name, std::string& created) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        created = temporaryName(name, attempt);
        FolderFile file = openInFolder(folder, created, O_WRONLY | O_CREAT | O_EXCL);
        if (file) return file.fd.release();
        if (file.fault != FileFault::System || file.error != EEXIST) return -1;
    }
    return -1;
}

bool isPassingHold(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

// Renames `from` over `to` with POSIX semantics: the old file's name moves to the new
// one even while the old file is open. False where the system cannot.
bool renameOverOpen(const std::wstring& from, const std::wstring& to) {
    const HANDLE handle = CreateFileW(
        from.c_str(), DELETE | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const size_t nameBytes = to.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) + nameBytes +
                                  sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, to.c_str(), nameBytes);
    const bool done = SetFileInformationByHandle(handle, kRenameInfoEx, rename,
                                                 static_cast<DWORD>(buffer.size()));
    CloseHandle(handle);
    return done;
}

// Renames the file `from` over `to` in one step, the old one (if any) gone with it.
bool swapIn(const std::wstring& from, const std::wstring& to) {
    if (renameOverOpen(from, to)) return true;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        if (!isPassingHold(GetLastError())) return false;
        if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                         nullptr, nullptr))
            return true;
        if (attempt >= kSwapAttempts) return false;
        Sleep(static_cast<DWORD>(10 * attempt));
    }
}
}  // namespace

bool replaceWith(int folder, const std::string& name, HardLinks hardLinks,
                 const std::string_view* known, const ContentWriter& write) {
    const std::optional<std::wstring> target = pathInFolder(folder, name);
    if (!target) return false;
    const FolderFile seen = lookInFolder(folder, name);
    const bool replacing = seen.fault == FileFault::None;
    // Only a regular file is replaced, or a name where nothing stands yet.
    if (!replacing && seen.fault != FileFault::Missing) return false;
    if (replacing && hardLinks == HardLinks::Refuse && seen.links > 1) return false;
    if (replacing && known) {
        const FolderFile current = openInFolder(folder, name, O_RDONLY);
        if (current && holdsBytes(current.fd.get(), *known)) return true;
    }
    // A read-only file stays as it is, as it would if it were written in place.
    const DWORD attributes = GetFileAttributesW(target->c_str());
    if (replacing && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY))
        return false;

    std::string temporary;
    const int fd = createTemporary(folder, name, temporary);
    if (fd < 0) return false;
    bool ok = write(fd) && currentFileSync()(fd) == 0;
    ok = close(fd) == 0 && ok;
    const std::optional<std::wstring> from = pathInFolder(folder, temporary);
    ok = ok && from && swapIn(*from, *target);
    if (!ok) removeInFolder(folder, temporary);
    return ok;
}
