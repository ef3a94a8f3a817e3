// The watched game's own folder under the player's cache, and the refresh of the game
// folder from the sources: zem.ini read without following a link, the pack by zempack.
#include "game/WatchedGame.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/FileReplace.h"
#include "common/FolderFile.h"
#include "common/SystemPaths.h"
#include "common/UserMessage.h"
#include "game/GameRepack.h"
#include "storage/DataFolder.h"

namespace fs = std::filesystem;

namespace {
// Paths in this class are joined by plain concatenation, as in source_ + "zem.ini", so the slash
// has to be there exactly once.
std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Compares the path text alone, so both paths must be resolved beforehand. Against /a/b, /a/b/c
// gives "c" and is inside, /a/b itself gives "." and counts as inside too, and /a/x gives "../x"
// and is outside.
bool isInside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

enum class Read { Done, Missing, Refused };

// The bytes of a regular file, never through a link at its name, never blocking on a
// FIFO.
Read readRegularFile(const std::string& path, std::string& bytes) {
    const FolderFile file = openFilePath(path);
    if (!file) return file.fault == FileFault::Missing ? Read::Missing : Read::Refused;
    bytes.clear();
    return readAll(file.fd.get(), bytes) ? Read::Done : Read::Refused;
}
}  // namespace

std::string watchPlayFolder(const std::string& sourceFolder, std::string& error) {
    std::error_code code;
    // Resolving links first gives one source the same name and hash however its path was spelled.
    const fs::path source = fs::canonical(utf8Path(sourceFolder), code);
    if (code) {
        error = "cannot read the source folder " + sourceFolder;
        return {};
    }
    // The root folder has no last name part.
    const std::string name = source.filename().empty() ? "game" : utf8Text(source.filename());
    const fs::path folder = utf8Path(playerFolder("XDG_CACHE_HOME", "/.cache")) / "zem" / "watch" /
                            utf8Path(name + "-" + shortHash(utf8Text(source)));
    // Checked before anything is created, so a refusal leaves the source untouched; the weak form
    // accepts a folder that does not exist yet.
    if (isInside(fs::weakly_canonical(folder, code), source)) {
        error = "the watch folder " + utf8Text(folder) + " would lie inside the source folder " +
                sourceFolder + "; give a GAME_DIR";
        return {};
    }
    fs::create_directories(folder, code);
    if (!fs::is_directory(folder, code)) {
        error = "cannot make the watch folder " + utf8Text(folder);
        return {};
    }
    return withSlash(utf8Text(folder));
}

WatchedGame::WatchedGame(const std::string& sourceFolder, const std::string& gameFolder,
                         std::unique_ptr<FolderWatch> watch, ProcessStart* processes)
    : source_(withSlash(sourceFolder)), game_(withSlash(gameFolder)), processes_(processes) {
    std::error_code code;
    // Compares the folders themselves, not their spelling; an error counts as two different
    // folders.
    sameFolder_ = fs::equivalent(source_, game_, code);
    watching_ = watcher_.start(source_, std::move(watch));
}

void WatchedGame::copySettings() {
    if (sameFolder_) return;
    const std::string from = source_ + "zem.ini";
    std::string bytes;
    switch (readRegularFile(from, bytes)) {
        case Read::Missing:
            return;  // The game folder keeps the zem.ini it has.
        case Read::Refused:
            warnUser("%s is not a regular file (a link?), so it is not copied to %s", from.c_str(),
                     game_.c_str());
            return;
        case Read::Done:
            break;
    }
    // Measured against the last copy, not the game folder's file, so changes made there last until
    // the source's zem.ini changes. Before the first copy the optional is empty and differs even
    // from an empty file.
    if (copiedSettings_ == bytes) return;
    const std::string to = game_ + "zem.ini";
    if (!replaceFile(to, bytes)) {
        warnUser("cannot copy %s to %s", from.c_str(), to.c_str());
        return;
    }
    // Remembered only after a successful write, so a failed copy is tried again at the next
    // refresh.
    copiedSettings_ = std::move(bytes);
}

bool WatchedGame::refresh(std::string& error) {
    // A failed copy only warns; the repack goes ahead and alone decides the result.
    copySettings();
    std::vector<std::string> warnings;
    const bool packed = repackGame(source_, game_, processes_, error, warnings);
    for (const std::string& warning : warnings) warnUser("%s", warning.c_str());
    return packed;
}
