// The parts of replacing a file that every system shares: whole writes, the check that
// the file already holds the bytes, the temporary file's name, and the public calls.
#include "common/FileReplace.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "common/FileReplaceParts.h"
#include "common/FolderFile.h"
#include "common/SystemPaths.h"

namespace {
std::atomic<FileSync> gSync{&syncFile};
}  // namespace

FileSync currentFileSync() {
    return gSync.load();
}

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
    FileStatus status;
    bool same = fileStatus(fd, status) && status.size == bytes.size();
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

namespace {
// Opens the folder of `path` as named; `name` receives the last component.
FolderFile folderOf(const std::string& path, std::string& name) {
    const size_t slash = path.find_last_of(kPathSeparators);
    const std::string folderPath = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    return openFolderPath(folderPath);
}
}  // namespace

bool replaceFileAt(int folder, const std::string& name, std::string_view bytes,
                   HardLinks hardLinks) {
    return replaceWith(folder, name, hardLinks, &bytes,
                       [bytes](int fd) { return writeAll(fd, bytes); });
}

bool replaceFileAt(int folder, const std::string& name, const ContentWriter& write,
                   HardLinks hardLinks) {
    return replaceWith(folder, name, hardLinks, nullptr, write);
}

FileSync setFileSync(FileSync sync) {
    return gSync.exchange(sync);
}

bool replaceFile(const std::string& path, std::string_view bytes) {
    std::string name;
    const FolderFile folder = folderOf(path, name);
    return folder && replaceFileAt(folder.fd.get(), name, bytes);
}

bool replaceFileWith(const std::string& path, const ContentWriter& write) {
    std::string name;
    const FolderFile folder = folderOf(path, name);
    return folder && replaceFileAt(folder.fd.get(), name, write);
}
