// Whole-path calls over POSIX: realpath, stat, access, /proc/self/exe and fopen.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "common/SystemPaths.h"

// Puts each path question straight to the system, with no state shared between the methods; a
// failed call comes back as false, null or an empty string, and here leaves `resolved` untouched.
bool resolvePath(const std::string& path, std::string& resolved) {
    char buffer[PATH_MAX];
    if (!realpath(path.c_str(), buffer)) return false;
    resolved = buffer;
    return true;
}

bool isFolderPath(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isProgramFile(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

bool canWriteFolder(const std::string& path) {
    return access(path.c_str(), W_OK) == 0;
}

std::string programFile() {
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

std::FILE* openPlayerStream(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}
