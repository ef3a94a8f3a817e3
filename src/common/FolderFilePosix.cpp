// Opening files and folders of a game folder through openat with O_NOFOLLOW, with the
// type looked at before the open (so a FIFO or a device is never opened) and checked
// again on the descriptor after it (so a name swapped in between is caught).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/FolderFile.h"
#include "common/FolderFileParts.h"

namespace {
FileKind kindOf(mode_t mode) {
    switch (mode & S_IFMT) {
        case S_IFREG:
            return FileKind::Regular;
        case S_IFDIR:
            return FileKind::Folder;
        case S_IFLNK:
            return FileKind::Link;
        case S_IFIFO:
            return FileKind::Fifo;
        case S_IFCHR:
        case S_IFBLK:
            return FileKind::Device;
        case S_IFSOCK:
            return FileKind::Socket;
        default:
            return FileKind::Other;
    }
}

// The fault an open's errno means.
FolderFile openFailure(FileKind wanted, int error) {
    if (error == ENOENT) return folderFileFailure(wanted, FileFault::Missing);
    if (error == ELOOP) return folderFileFailure(wanted, FileFault::Link, 0, FileKind::Link);
    return folderFileFailure(wanted, FileFault::System, error);
}

// A name that is one path component: anything else would reach past the folder.
bool isOneName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Takes `fd` when fstat finds the kind wanted there (a regular file or a folder).
FolderFile checked(int fd, FileKind wanted) {
    Descriptor owned(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0) return folderFileFailure(wanted, FileFault::System, errno);
    const FileKind type = kindOf(st.st_mode);
    if (type != wanted) return folderFileFailure(wanted, FileFault::NotRegular, 0, type);
    FolderFile file = folderFileFailure(wanted, FileFault::None, 0, type);
    file.fd = std::move(owned);
    file.links = st.st_nlink;
    return file;
}

// Looks at what stands under `name` without following it: Missing, a refusal, or None
// when it has the kind wanted.
FolderFile lookAt(int folder, const std::string& name, FileKind wanted) {
    struct stat st {};
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return openFailure(wanted, errno);
    const FileKind type = kindOf(st.st_mode);
    if (type == FileKind::Link) return folderFileFailure(wanted, FileFault::Link, 0, type);
    if (type != wanted) return folderFileFailure(wanted, FileFault::NotRegular, 0, type);
    FolderFile found = folderFileFailure(wanted, FileFault::None, 0, type);
    found.links = st.st_nlink;
    return found;
}
}  // namespace

FolderFile openInFolder(int folder, const std::string& name, int flags) {
    const FileKind regular = FileKind::Regular;
    if (folder < 0) return folderFileFailure(regular, FileFault::System, EBADF);
    if (!isOneName(name)) return folderFileFailure(regular, FileFault::System, EINVAL);
    FolderFile seen = lookAt(folder, name, regular);
    const bool creating = (flags & O_CREAT) != 0 && seen.fault == FileFault::Missing;
    if (seen.fault != FileFault::None && !creating) return seen;
    // O_NONBLOCK: a FIFO put there since the look must not hold the open.
    const int fd =
        openat(folder, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return openFailure(regular, errno);
    return checked(fd, regular);
}

FolderFile lookInFolder(int folder, const std::string& name) {
    if (folder < 0) return folderFileFailure(FileKind::Regular, FileFault::System, EBADF);
    if (!isOneName(name)) return folderFileFailure(FileKind::Regular, FileFault::System, EINVAL);
    return lookAt(folder, name, FileKind::Regular);
}

FolderFile openSubfolder(int folder, const std::string& name, bool create) {
    const FileKind wanted = FileKind::Folder;
    if (folder < 0) return folderFileFailure(wanted, FileFault::System, EBADF);
    if (!isOneName(name)) return folderFileFailure(wanted, FileFault::System, EINVAL);
    if (create) mkdirat(folder, name.c_str(), 0777);  // An existing one is fine.
    FolderFile seen = lookAt(folder, name, wanted);
    if (seen.fault != FileFault::None) return seen;
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return openFailure(wanted, errno);
    return checked(fd, wanted);
}

FolderFile openFolderPath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos)
        return folderFileFailure(FileKind::Folder, FileFault::System, EINVAL);
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return openFailure(FileKind::Folder, errno);
    return checked(fd, FileKind::Folder);
}

FolderFile openFilePath(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return openFailure(FileKind::Regular, errno);
    return checked(fd, FileKind::Regular);
}

int openPlayerFile(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

bool removeInFolder(int folder, const std::string& name) {
    // Without AT_REMOVEDIR a folder is never taken away.
    return isOneName(name) && unlinkat(folder, name.c_str(), 0) == 0;
}

bool fileStatus(int fd, FileStatus& status) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return false;
    status.device = st.st_dev;
    status.number = st.st_ino;
    status.size = static_cast<uint64_t>(st.st_size);
    status.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    status.changedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    status.links = st.st_nlink;
    status.folder = S_ISDIR(st.st_mode);
    return true;
}

int64_t readAt(int fd, void* buffer, size_t count, uint64_t offset) {
    return pread(fd, buffer, count, static_cast<off_t>(offset));
}

int syncFile(int fd) {
    return fsync(fd);
}
