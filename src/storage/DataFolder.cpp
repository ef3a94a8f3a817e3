// The open game, data and user folders, the choice between the game folder and the
// player's data folder, and the data folder's name. Depends on the settings reader for
// the game's title.
#include "storage/DataFolder.h"

#include <fcntl.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "common/FileReplace.h"
#include "common/SystemPaths.h"
#include "common/WindowsNames.h"
#include "storage/ExecutableDir.h"
#include "storage/IniFile.h"

namespace {
constexpr size_t kMaxTitleFolderBytes = 64;

std::string dataHome() {
    return playerFolder("XDG_DATA_HOME", "/.local/share");
}

// The folder's path after resolving ".", ".." and links, without a trailing '/'.
std::string resolvedPath(const std::string& folder) {
    std::string path;
    if (!resolvePath(folder, path)) path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The folder's own name.
std::string folderName(const std::string& resolved) {
    const std::string name = resolved.substr(resolved.find_last_of(kPathSeparators) + 1);
    return name.empty() || name == "." || name == ".." ? "game" : name;
}

// The title as a folder name: separators and control characters become '_', leading
// dots and spaces go (no hidden folder, no "."), and it is cut to whole UTF-8 characters
// within the limit. Empty when nothing usable is left.
std::string titleFolderName(const std::string& title) {
    std::string name;
    for (unsigned char c : title) {
        const bool unsafe = c < 0x20 || c == 0x7F || c == '/' || c == '\\';
        if (name.empty() && (c == '.' || c == ' ')) continue;
        name += unsafe ? '_' : static_cast<char>(c);
    }
    if (name.size() > kMaxTitleFolderBytes) {
        size_t cut = kMaxTitleFolderBytes;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return kWindowsFileNames ? windowsSafeName(name) : name;
}

// The folders of the current executable directory, opened on first use.
struct OpenFolders {
    std::string gamePath;  // The executable directory they belong to.
    SharedFolder game;
    SharedFolder data;
    std::string dataPath;
    SharedFolder user;
};

OpenFolders& openFolders() {
    static OpenFolders folders;
    if (folders.gamePath != executableDirectory()) {
        folders = OpenFolders{};
        folders.gamePath = executableDirectory();
    }
    return folders;
}

SharedFolder shared(FolderFile& opened) {
    if (!opened) return nullptr;
    return std::make_shared<const Descriptor>(std::move(opened.fd));
}

// The game's own title from the zem.ini it ships, read without writing anything back.
std::string shippedTitle() {
    SharedFolder game = gameFolder();
    if (!game) return {};
    IniFile ini(game, "zem.ini", executableDirectory() + "zem.ini");
    ini.open();
    const std::string title = ini.getString("startup", "title", "", 512);
    ini.discard();
    return title;
}

// Copies the game's own zem.ini into the data folder when the data folder has none.
void seedSettings(int game, int data, const std::string& gamePath) {
    if (lookInFolder(data, "zem.ini").fault != FileFault::Missing) return;
    FolderFile shipped = openInFolder(game, "zem.ini", O_RDONLY);
    if (!shipped) {
        if (isRefusal(shipped.fault)) tellRefused(gamePath + "zem.ini", shipped);
        return;  // Without the game's copy the settings start empty.
    }
    std::string bytes;
    if (readAll(shipped.fd.get(), bytes)) replaceFileAt(data, "zem.ini", bytes);
}
}  // namespace

std::string shortHash(const std::string& text) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", hash);
    return digits;
}

std::string gameFolderName(const std::string& gameFolder) {
    return folderName(resolvedPath(gameFolder));
}

std::string fallbackDataDirectory(const std::string& gameFolder, const std::string& title) {
    const std::string base = dataHome() + "/zem/";
    const std::string resolved = resolvedPath(gameFolder);
    const std::string earlier = base + folderName(resolved) + "/";
    const std::string fromTitle = titleFolderName(title);
    const std::string own =
        base + (fromTitle.empty() ? folderName(resolved) + "-" + shortHash(resolved) : fromTitle) +
        "/";
    // Saves made where earlier versions kept them stay in use.
    return !isFolderPath(own) && isFolderPath(earlier) ? earlier : own;
}

std::string dataDirectory() {
    OpenFolders& folders = openFolders();
    if (folders.dataPath.empty()) {
        const std::string& game = folders.gamePath;
        if (canWriteFolder(game)) {
            folders.dataPath = game;
        } else {
            folders.dataPath = fallbackDataDirectory(game, shippedTitle());
            std::error_code ignored;  // A folder that cannot be made fails later like any other.
            std::filesystem::create_directories(utf8Path(folders.dataPath), ignored);
        }
    }
    return folders.dataPath;
}

SharedFolder gameFolder() {
    OpenFolders& folders = openFolders();
    if (!folders.game) {
        FolderFile opened = openFolderPath(folders.gamePath);
        folders.game = shared(opened);
    }
    return folders.game;
}

SharedFolder dataFolder() {
    OpenFolders& folders = openFolders();
    if (!folders.data) {
        const std::string path = dataDirectory();
        if (path == folders.gamePath) {
            folders.data = gameFolder();
        } else {
            FolderFile opened = openFolderPath(path);
            folders.data = shared(opened);
        }
    }
    return folders.data;
}

SharedFolder userFolder(bool create) {
    OpenFolders& folders = openFolders();
    if (folders.user) return folders.user;
    const SharedFolder data = dataFolder();
    if (!data) return nullptr;
    FolderFile opened = openSubfolder(data->get(), "userdata", create);
    if (isRefusal(opened.fault)) tellRefused(dataDirectory() + "userdata", opened);
    folders.user = shared(opened);
    return folders.user;
}

void forgetOpenFolders() {
    openFolders() = OpenFolders{};
}

SettingsLocation settingsLocation() {
    SettingsLocation location{dataFolder(), "zem.ini", dataDirectory() + "zem.ini"};
    const SharedFolder game = gameFolder();
    if (location.folder && game && location.folder != game)
        seedSettings(game->get(), location.folder->get(), executableDirectory());
    return location;
}
