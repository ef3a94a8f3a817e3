// The game of `zem --watch SRC_DIR`: where it plays when no GAME_DIR is given (a folder
// of its own outside the source, so that the source is only ever read), and keeping
// that game folder current: the sources repacked, the source's zem.ini copied over.
#pragma once

#include <optional>
#include <string>

#include "game/ProcessStart.h"
#include "game/SourceWatcher.h"

// The folder to play the game of `sourceFolder` in, made when missing:
// $XDG_CACHE_HOME/zem/watch/NAME-HASH/ (by default ~/.cache/zem/watch/...), NAME the
// source folder's name and HASH a short hash of its real path, so that two sources
// named alike stay apart. Ends with '/'. Empty, with `error` set, when the folder cannot
// be made or would lie inside the source folder.
std::string watchPlayFolder(const std::string& sourceFolder, std::string& error);

class WatchedGame {
  public:
    // Watches `sourceFolder` for the game played in `gameFolder`, through the platform's
    // `watch` (null: by looking at the files) and repacking through its `processes`.
    WatchedGame(const std::string& sourceFolder, const std::string& gameFolder,
                std::unique_ptr<FolderWatch> watch, ProcessStart* processes);

    const std::string& source() const { return source_; }
    // Whether the source folder could be watched at all.
    bool watching() const { return watching_; }
    // True once after the sources changed (SourceWatcher::changed).
    bool changed() { return watcher_.changed(); }
    // Brings the game folder up to date: the source's zem.ini copied when it differs
    // from the copy made last (a game folder that is the source itself is left alone),
    // then the sources repacked. False with `error` set when the pack failed; the last
    // good pack then stays. The packer's warnings are told to the user.
    bool refresh(std::string& error);

  private:
    void copySettings();

    std::string source_;
    std::string game_;
    bool sameFolder_ = false;
    bool watching_ = false;
    ProcessStart* processes_;
    SourceWatcher watcher_;
    std::optional<std::string> copiedSettings_;  // What was copied last.
};
