// Replacing a file through an exclusively created temporary file, fsync and rename, over
// POSIX calls relative to the folder's descriptor so that every step's failure is seen
// and no link is followed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/FileReplaceParts.h"
#include "common/FolderFile.h"

namespace {
// Creates the temporary file beside the target, exclusively; its name is in `created`.
int createTemporary(int folder, const std::string& name, std::string& created) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        created = temporaryName(name, attempt);
        const int fd = openat(folder, created.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}
}  // namespace

bool replaceWith(int folder, const std::string& name, HardLinks hardLinks,
                 const std::string_view* known, const ContentWriter& write) {
    if (name.empty() || name.find('/') != std::string::npos) return false;
    struct stat old {};
    const bool replacing = fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    // Only a regular file is replaced, or a name where nothing stands yet.
    if (!replacing && errno != ENOENT) return false;
    if (replacing && !S_ISREG(old.st_mode)) return false;
    if (replacing && hardLinks == HardLinks::Refuse && old.st_nlink > 1) return false;
    if (replacing && known) {
        const FolderFile current = openInFolder(folder, name, O_RDONLY);
        if (current && holdsBytes(current.fd.get(), *known)) return true;
    }
    // A file we may not write stays as it is, as it would if it were written in place.
    if (replacing && faccessat(folder, name.c_str(), W_OK, 0) != 0) return false;

    std::string temporary;
    const int fd = createTemporary(folder, name, temporary);
    if (fd < 0) return false;
    // The new file keeps the permissions of the one it replaces.
    if (replacing) fchmod(fd, old.st_mode & 07777);
    bool ok = write(fd) && currentFileSync()(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && renameat(folder, temporary.c_str(), folder, name.c_str()) == 0;
    if (!ok) unlinkat(folder, temporary.c_str(), 0);
    return ok;
}
