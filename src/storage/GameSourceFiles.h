// Which files of a folder go into a zem.dat, the one rule every packer of a game's
// source folder uses (zempack --game, and through it the pack scripts and zem --watch),
// and the walk that lists them without following a link out of the folder.
#pragma once

#include <string>
#include <vector>

struct SourceFile {
    std::string name;  // Relative to the folder, '/' between folders: the entry's name.
    std::string path;  // Where the bytes are read: the file, or the file a link leads to.
};

enum class SourceRule {
    // A game's source folder: hidden files and folders, editor backups, notes (*.md),
    // zem.ini, packed archives (zem.dat*) and the folders the runtime writes itself
    // (userdata/, screenshots/) stay out.
    GameFiles,
    // Every file of the folder (a folder named to zempack as it is).
    AllFiles,
};

// Whether a file of this name (the last part of its path) goes into a game's pack.
bool isGameFileName(const std::string& name);
// Whether a folder, relative to the source folder, stays out of a game's pack with
// everything below it.
bool isLeftOutFolder(const std::string& relative);
// Whether the file at `relative` (below the source folder) goes into a game's pack:
// its name and every folder on the way.
bool isGameFile(const std::string& relative);

// The files below `folder` that `rule` packs, sorted by name. A link is packed as the
// file it leads to only when that is a file inside the folder which the rule packs
// too; any other link (to outside, to a folder, to nothing) is left out with a line in
// `warnings` naming it. False with `error` set when the folder cannot be listed.
bool listSourceFiles(const std::string& folder, SourceRule rule, std::vector<SourceFile>& files,
                     std::vector<std::string>& warnings, std::string& error);
