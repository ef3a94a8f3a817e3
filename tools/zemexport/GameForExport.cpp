// Reading a game folder for export, which is hostile input: every file is opened from
// the folder's descriptor without following a link, and packed by zempack's game rule.
#include "zemexport/GameForExport.h"

#include <fcntl.h>

#include <memory>

#include "common/FolderFile.h"
#include "storage/DataFolder.h"
#include "storage/IniFile.h"
#include "zempack/ArchiveWriter.h"
#include "zempack/PackInputs.h"

namespace {
// Applied before trailing '-' and '.' are stripped, so a long name may end up shorter than this.
constexpr size_t kMaxNameBytes = 64;

// The file `name` of the folder, whole; false with `error` naming it otherwise.
bool readGameFile(int folder, const std::string& path, const std::string& name, std::string& bytes,
                  std::string& error) {
    FolderFile file = openInFolder(folder, name, O_RDONLY);
    if (!file) {
        error = path + name + " " + faultText(file);
        return false;
    }
    if (!readAll(file.fd.get(), bytes)) {
        error = "cannot read " + path + name;
        return false;
    }
    return true;
}

// Both steps set `error` themselves, and the archive is built only if collecting succeeded. The
// bytes are copied because GameForExport keeps the archive as a string.
bool packSources(const std::string& folder, std::string& archive, std::string& error,
                 std::vector<std::string>& warnings) {
    std::vector<ArchiveInput> entries;
    std::vector<uint8_t> bytes;
    if (!collectGameEntries(folder, PackOptions{}, entries, error, &warnings) ||
        !buildArchive(entries, bytes, error))
        return false;
    archive.assign(bytes.begin(), bytes.end());
    return true;
}
}  // namespace

bool readGameForExport(const std::string& folder, GameForExport& game, std::string& error,
                       std::vector<std::string>& warnings) {
    // An empty folder stays empty, since adding a slash would turn it into the root.
    const std::string path = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    FolderFile opened = openFolderPath(folder);
    if (!opened) {
        error = "the game folder " + folder + " " + faultText(opened);
        return false;
    }
    const int fd = opened.fd.get();
    // Anything but Missing selects the sources, so a main.zem that is present but faulty does not
    // quietly give way to an old zem.dat beside it. The zem.dat test below works the same way,
    // leaving readGameFile to report the fault.
    if (lookInFolder(fd, "main.zem").fault != FileFault::Missing) {
        if (!packSources(folder, game.archive, error, warnings)) return false;
        game.fromSources = true;
    } else if (lookInFolder(fd, "zem.dat").fault != FileFault::Missing) {
        if (!readGameFile(fd, path, "zem.dat", game.archive, error)) return false;
    } else {
        error = folder + " holds neither zem.dat nor main.zem";
        return false;
    }

    // Three outcomes: a missing zem.ini is normal and silent, a regular one must be readable or
    // the export fails, and one with another fault is left out with a warning.
    const FolderFile ini = lookInFolder(fd, "zem.ini");
    if (ini.fault == FileFault::None) {
        if (!readGameFile(fd, path, "zem.ini", game.settings, error)) return false;
        game.hasSettings = true;
        // The descriptor moves into the IniFile here, so the raw `fd` must have done its work
        // before this and is not to be used after the block. The settings bytes read above go into
        // the download as they are; this parse is only for the title.
        IniFile settings(std::make_shared<const Descriptor>(std::move(opened.fd)), "zem.ini",
                         path + "zem.ini");
        settings.open();
        game.title = settings.getString("startup", "title", "", 512);
        settings.discard();
    } else if (ini.fault != FileFault::Missing) {
        warnings.push_back(path + "zem.ini " + faultText(ini) + ": the downloads carry none");
    }
    // Needed even when there is a title, because the web page is given the folder's name.
    game.folderName = gameFolderName(folder);
    return true;
}

// Tries the title first and turns to the folder's name when nothing usable is left of it, as with
// a title wholly in non-ASCII letters. "My Game: Part 2!" becomes "My-Game-Part-2": the colon and
// the space after it share one '-', and the one for '!' is stripped at the end.
std::string downloadName(const std::string& title, const std::string& folderName) {
    for (const std::string* source : {&title, &folderName}) {
        std::string name;
        for (unsigned char c : *source) {
            const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                              (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
            if (kept) {
                // Leading '.' and '-' are dropped, but a leading '_' stays.
                if (!name.empty() || (c != '.' && c != '-')) name += static_cast<char>(c);
            } else if (!name.empty() && name.back() != '-') {
                name += '-';
            }
        }
        // Cutting comes before stripping because the cut can leave a '-' or '.' at the end: if
        // byte 64 is a '-' after a letter, the result has 63 bytes. Only ASCII is left by now, so
        // no character is split.
        if (name.size() > kMaxNameBytes) name.resize(kMaxNameBytes);
        while (!name.empty() && (name.back() == '-' || name.back() == '.')) name.pop_back();
        if (!name.empty()) return name;
    }
    return "game";
}
