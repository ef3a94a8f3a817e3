// The game a download carries, read from its folder: a packed zem.dat, or its source
// files packed by the game rule, its zem.ini when it has one, and the names it goes by.
#pragma once

#include <string>
#include <vector>

struct GameForExport {
    std::string archive;  // The zem.dat bytes.
    std::string settings;
    bool hasSettings = false;
    std::string title;         // [startup] title= of its zem.ini; may be empty.
    std::string folderName;    // The game folder's own name.
    bool fromSources = false;  // Packed from the folder's source files.
};

// False with `error` set when the folder cannot be opened, holds neither main.zem nor
// zem.dat, or what it holds cannot be read or packed. A folder with main.zem is packed
// (an old zem.dat beside the sources is left out, as the sources win); a zem.ini that
// is a link or not a regular file is left out with a line in `warnings`.
bool readGameForExport(const std::string& folder, GameForExport& game, std::string& error,
                       std::vector<std::string>& warnings);

// The name of the downloads: the title, else the folder's name, as a file name that
// every system and web host takes: ASCII letters, digits, '.', '_' and '-', any other
// run of bytes one '-', no leading or trailing '-' or '.', at most 64 bytes; "game" when
// nothing is left.
std::string downloadName(const std::string& title, const std::string& folderName);
