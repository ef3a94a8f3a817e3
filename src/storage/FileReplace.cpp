// Replacing a file through NAME.tmp, fsync and rename, over POSIX calls so that every
// step's failure is seen.
#include "storage/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
// Writes everything, retrying short writes and interruptions.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The file that is really replaced: the target of a link when links are followed.
std::string fileToReplace(const std::string& path, LinkPolicy links) {
    struct stat st {};
    if (links != LinkPolicy::FollowLink || lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Whether `path` is a plain file that already holds exactly `bytes`. Replacing it would
// change nothing, so the write, the flush and the rename are spared: zem.ini is written
// back at every start, mostly unchanged, and a flush costs milliseconds.
bool holdsBytes(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                static_cast<uint64_t>(st.st_size) == bytes.size();
    char buffer[4096];
    while (same && !bytes.empty()) {
        const ssize_t got = read(fd, buffer, std::min(sizeof buffer, bytes.size()));
        if (got < 0 && errno == EINTR) continue;
        same = got > 0 && std::memcmp(buffer, bytes.data(), static_cast<size_t>(got)) == 0;
        if (same) bytes.remove_prefix(static_cast<size_t>(got));
    }
    close(fd);
    return same;
}
}  // namespace

bool replaceFile(const std::string& path, std::string_view bytes, LinkPolicy links) {
    const std::string target = fileToReplace(path, links);
    const std::string temporary = target + ".tmp";
    // A NAME.tmp left by a crash (or a link placed there) is removed, never written through.
    unlink(temporary.c_str());
    if (holdsBytes(target, bytes)) return true;
    // A file we may not write stays as it is, as it would if it were written in place.
    struct stat old {};
    const bool replacing = lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing && access(target.c_str(), W_OK) != 0) return false;
    const int fd =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // The new file keeps the permissions of the one it replaces.
    if (replacing) fchmod(fd, old.st_mode & 07777);
    bool ok = writeAll(fd, bytes) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
