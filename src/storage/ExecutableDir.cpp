// Finds the folder of the running executable through /proc/self/exe.
#include "storage/ExecutableDir.h"

#include <unistd.h>

#include <climits>

#include "storage/DataFolder.h"

namespace {
std::string& storedDirectory() {
    static std::string directory = [] {
        char path[PATH_MAX];
        const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
        if (length <= 0) return std::string("./");
        std::string text(path, static_cast<size_t>(length));
        const size_t slash = text.rfind('/');
        // Without a separator the current directory is the only sensible choice.
        return slash == std::string::npos ? std::string("./") : text.substr(0, slash + 1);
    }();
    return directory;
}
}  // namespace

const std::string& executableDirectory() {
    return storedDirectory();
}

void setExecutableDirectory(const std::string& directory) {
    std::string text = directory.empty() ? std::string("./") : directory;
    if (text.back() != '/') text += '/';
    storedDirectory() = text;
    forgetOpenFolders();
}

std::string userDataDirectory() {
    return dataDirectory() + "userdata/";
}
