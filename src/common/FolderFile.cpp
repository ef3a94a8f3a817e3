// Opening files and folders of a game folder through openat with O_NOFOLLOW, with the
// type looked at before the open (so a FIFO or a device is never opened) and checked
// again on the descriptor after it (so a name swapped in between is caught).
#include "common/FolderFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <set>

#include "common/UserMessage.h"

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
}

int Descriptor::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void Descriptor::reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
}

namespace {
FolderFile failure(mode_t wanted, FileFault fault, int error = 0, mode_t type = 0) {
    FolderFile file;
    file.fault = fault;
    file.error = error;
    file.type = type;
    file.wanted = wanted;
    return file;
}

// The fault an open's errno means.
FolderFile openFailure(mode_t wanted, int error) {
    if (error == ENOENT) return failure(wanted, FileFault::Missing);
    if (error == ELOOP) return failure(wanted, FileFault::Link, 0, S_IFLNK);
    return failure(wanted, FileFault::System, error);
}

// A name that is one path component: anything else would reach past the folder.
bool isOneName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Takes `fd` when fstat finds the type wanted there (S_IFREG or S_IFDIR).
FolderFile checked(int fd, mode_t wanted) {
    Descriptor owned(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0) return failure(wanted, FileFault::System, errno);
    const mode_t type = st.st_mode & S_IFMT;
    if (type != wanted) return failure(wanted, FileFault::NotRegular, 0, type);
    FolderFile file = failure(wanted, FileFault::None, 0, type);
    file.fd = std::move(owned);
    file.links = st.st_nlink;
    return file;
}

// Looks at what stands under `name` without following it: Missing, a refusal, or None
// when it has the type wanted.
FolderFile lookAt(int folder, const std::string& name, mode_t wanted) {
    struct stat st {};
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return openFailure(wanted, errno);
    const mode_t type = st.st_mode & S_IFMT;
    if (type == S_IFLNK) return failure(wanted, FileFault::Link, 0, type);
    if (type != wanted) return failure(wanted, FileFault::NotRegular, 0, type);
    FolderFile found = failure(wanted, FileFault::None, 0, type);
    found.links = st.st_nlink;
    return found;
}

const char* typeName(mode_t type) {
    switch (type) {
        case S_IFDIR:
            return "a folder";
        case S_IFREG:
            return "a regular file";
        case S_IFIFO:
            return "a FIFO";
        case S_IFCHR:
        case S_IFBLK:
            return "a device";
        case S_IFSOCK:
            return "a socket";
        default:
            return "an unknown kind of file";
    }
}
}  // namespace

FolderFile openInFolder(int folder, const std::string& name, int flags) {
    if (folder < 0) return failure(S_IFREG, FileFault::System, EBADF);
    if (!isOneName(name)) return failure(S_IFREG, FileFault::System, EINVAL);
    FolderFile seen = lookAt(folder, name, S_IFREG);
    const bool creating = (flags & O_CREAT) != 0 && seen.fault == FileFault::Missing;
    if (seen.fault != FileFault::None && !creating) return seen;
    // O_NONBLOCK: a FIFO put there since the look must not hold the open.
    const int fd =
        openat(folder, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return openFailure(S_IFREG, errno);
    return checked(fd, S_IFREG);
}

FolderFile lookInFolder(int folder, const std::string& name) {
    if (folder < 0) return failure(S_IFREG, FileFault::System, EBADF);
    if (!isOneName(name)) return failure(S_IFREG, FileFault::System, EINVAL);
    return lookAt(folder, name, S_IFREG);
}

FolderFile openSubfolder(int folder, const std::string& name, bool create) {
    if (folder < 0) return failure(S_IFDIR, FileFault::System, EBADF);
    if (!isOneName(name)) return failure(S_IFDIR, FileFault::System, EINVAL);
    if (create) mkdirat(folder, name.c_str(), 0777);  // An existing one is fine.
    FolderFile seen = lookAt(folder, name, S_IFDIR);
    if (seen.fault != FileFault::None) return seen;
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return openFailure(S_IFDIR, errno);
    return checked(fd, S_IFDIR);
}

FolderFile openFolderPath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos)
        return failure(S_IFDIR, FileFault::System, EINVAL);
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return openFailure(S_IFDIR, errno);
    return checked(fd, S_IFDIR);
}

bool readAll(int fd, std::string& bytes) {
    char chunk[8192];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        bytes.append(chunk, static_cast<size_t>(got));
    }
}

std::string systemReason(int error) {
    std::string text = std::strerror(error);
    // "Too many open files" follows a colon as "too many open files"; "I/O" stays.
    if (text.size() > 1 && !std::isupper(static_cast<unsigned char>(text[1])))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string faultText(const FolderFile& file) {
    switch (file.fault) {
        case FileFault::None:
            return "is usable";
        case FileFault::Missing:
            return "does not exist";
        case FileFault::Link:
            return "is a symbolic link, which the runtime does not follow";
        case FileFault::NotRegular:
            return std::string("is ") + typeName(file.type) + ", not " + typeName(file.wanted);
        case FileFault::System:
            break;
    }
    return "cannot be opened: " + systemReason(file.error);
}

namespace {
// Whether `line` is new: each refusal is told once in a process, however often the
// game comes back to the file.
bool firstTime(const std::string& line) {
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> hold(lock);
    try {
        return told.insert(line).second;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
}  // namespace

void tellRefused(const std::string& path, const FolderFile& file) {
    const std::string line = path + " " + faultText(file) + ": treated as missing";
    if (firstTime(line)) tellUser("%s", line.c_str());
}

void tellHardLinked(const std::string& path) {
    const std::string line =
        path + " has other names (hard links), so the game may read it but not change it";
    if (firstTime(line)) tellUser("%s", line.c_str());
}
