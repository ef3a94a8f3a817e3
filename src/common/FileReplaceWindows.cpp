// Replacing a file on Windows: the temporary file is created new (CREATE_NEW, so never
// through a planted link), written, flushed with FlushFileBuffers and closed, then put
// over the old file by ReplaceFileW (which keeps the old file's attributes and access
// rules), or by MoveFileExW when there is none yet. Either leaves the old file or the
// new one whole. A virus scanner or an editor that holds the old file open makes the
// swap fail for a moment: it is tried again a few times.
#include <fcntl.h>
#include <unistd.h>
#include <windows.h>

#include "common/FileReplaceParts.h"
#include "common/FolderFile.h"
#include "common/WidePath.h"

namespace {
constexpr int kSwapAttempts = 10;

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
           error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// Puts the file `from` over `to` in one step, the old one (if any) gone with it.
bool swapIn(const std::wstring& from, const std::wstring& to, bool replacing) {
    for (int attempt = 1;; ++attempt) {
        const bool done = replacing
                              ? ReplaceFileW(to.c_str(), from.c_str(), nullptr,
                                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                              : MoveFileExW(from.c_str(), to.c_str(),
                                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (done) return true;
        const DWORD error = GetLastError();
        // The old file went away meanwhile: the new one takes its name.
        if (replacing && error == ERROR_FILE_NOT_FOUND) {
            replacing = false;
            continue;
        }
        if (attempt >= kSwapAttempts || !isPassingHold(error)) return false;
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
    ok = ok && from && swapIn(*from, *target, replacing);
    if (!ok) removeInFolder(folder, temporary);
    return ok;
}
