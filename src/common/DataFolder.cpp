// The choice between the game folder and the player's data folder.
#include "common/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "common/ExecutableDir.h"

namespace {
std::string dataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored, as if unset.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : "/tmp";
    }
    return std::string(home) + "/.local/share";
}

bool writable(const std::string& folder) {
    return access(folder.c_str(), W_OK) == 0;
}
}  // namespace

std::string gameFolderName(const std::string& gameFolder) {
    char resolved[PATH_MAX];
    std::string path = realpath(gameFolder.c_str(), resolved) ? resolved : gameFolder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::string name = path.substr(path.rfind('/') + 1);
    return name.empty() || name == "." || name == ".." ? "game" : name;
}

std::string fallbackDataDirectory(const std::string& gameFolder) {
    return dataHome() + "/zem/" + gameFolderName(gameFolder) + "/";
}

std::string dataDirectory() {
    const std::string& game = executableDirectory();
    if (writable(game)) return game;
    const std::string folder = fallbackDataDirectory(game);
    std::error_code ignored;  // A folder that cannot be made fails later like any other.
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::string settingsFilePath(const std::string& name) {
    const std::string folder = dataDirectory();
    const std::string path = folder + name;
    const std::string shipped = executableDirectory() + name;
    if (path != shipped && access(path.c_str(), F_OK) != 0) {
        std::error_code ignored;  // Without the game's copy the settings start empty.
        std::filesystem::copy_file(shipped, path, ignored);
    }
    return path;
}
