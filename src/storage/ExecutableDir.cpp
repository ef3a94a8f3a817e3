// Finds the folder of the running executable from the system's name for its file.
#include "storage/ExecutableDir.h"

#include <string_view>

#include "common/SystemPaths.h"
#include "storage/DataFolder.h"

namespace {
std::string& storedDirectory() {
    static std::string directory = [] {
        const std::string text = programFile();
        if (text.empty()) return std::string("./");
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
    if (std::string_view(kPathSeparators).find(text.back()) == std::string_view::npos) text += '/';
    storedDirectory() = text;
    forgetOpenFolders();
}

std::string userDataDirectory() {
    return dataDirectory() + "userdata/";
}
