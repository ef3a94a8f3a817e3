// Replacing a file through an exclusively created temporary file, fsync and rename, over
// POSIX calls relative to the folder's descriptor so that every step's failure is seen
// and no link is followed.
#include "common/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "common/FolderFile.h"

namespace {
std::atomic<FileSync> gSync{&fsync};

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

// Whether the open file holds exactly `bytes`. Replacing it would change nothing, so
// the write, the flush and the rename are spared: zem.ini is written back at every
// start, mostly unchanged, and a flush costs milliseconds.
bool holdsBytes(int fd, std::string_view bytes) {
    struct stat st {};
    bool same = fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) == bytes.size();
    char buffer[4096];
    while (same && !bytes.empty()) {
        const ssize_t got = read(fd, buffer, std::min(sizeof buffer, bytes.size()));
        if (got < 0 && errno == EINTR) continue;
        same = got > 0 && std::memcmp(buffer, bytes.data(), static_cast<size_t>(got)) == 0;
        if (same) bytes.remove_prefix(static_cast<size_t>(got));
    }
    return same;
}

// A name for the temporary file that no other writer uses: hidden (so that folder
// watchers and packers pass it by), the target's name cut to fit, and six characters
// that differ between processes and between calls.
std::string temporaryName(const std::string& name, unsigned attempt) {
    static uint64_t counter = 0;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t mix = (static_cast<uint64_t>(getpid()) << 32) ^ static_cast<uint64_t>(now.tv_nsec) ^
                   (static_cast<uint64_t>(now.tv_sec) << 20) ^ (++counter * 0x9E3779B97F4A7C15ull) ^
                   attempt;
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string temporary = ".";
    temporary.append(name, 0, 200);
    temporary += '.';
    for (int i = 0; i < 6; ++i) {
        mix ^= mix >> 29;
        mix *= 0xBF58476D1CE4E5B9ull;
        temporary += kLetters[mix % (sizeof kLetters - 1)];
    }
    return temporary + ".tmp";
}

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

bool replaceFileAt(int folder, const std::string& name, std::string_view bytes,
                   HardLinks hardLinks) {
    if (name.empty() || name.find('/') != std::string::npos) return false;
    struct stat old {};
    const bool replacing = fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    // Only a regular file is replaced, or a name where nothing stands yet.
    if (!replacing && errno != ENOENT) return false;
    if (replacing && !S_ISREG(old.st_mode)) return false;
    if (replacing && hardLinks == HardLinks::Refuse && old.st_nlink > 1) return false;
    if (replacing) {
        const FolderFile current = openInFolder(folder, name, O_RDONLY);
        if (current && holdsBytes(current.fd.get(), bytes)) return true;
    }
    // A file we may not write stays as it is, as it would if it were written in place.
    if (replacing && faccessat(folder, name.c_str(), W_OK, 0) != 0) return false;

    std::string temporary;
    const int fd = createTemporary(folder, name, temporary);
    if (fd < 0) return false;
    // The new file keeps the permissions of the one it replaces.
    if (replacing) fchmod(fd, old.st_mode & 07777);
    bool ok = writeAll(fd, bytes) && gSync.load()(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && renameat(folder, temporary.c_str(), folder, name.c_str()) == 0;
    if (!ok) unlinkat(folder, temporary.c_str(), 0);
    return ok;
}

FileSync setFileSync(FileSync sync) {
    return gSync.exchange(sync);
}

bool replaceFile(const std::string& path, std::string_view bytes) {
    const size_t slash = path.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const FolderFile folder = openFolderPath(folderPath);
    return folder && replaceFileAt(folder.fd.get(), name, bytes);
}
