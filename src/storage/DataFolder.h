// The folders the runtime reads and writes, each opened once and kept open: the game
// folder (zem.dat, the game's own zem.ini), the data folder (the game folder when it is
// writable, else a folder of the player's own under $XDG_DATA_HOME/zem/, by default
// ~/.local/share/zem/, on Windows %APPDATA%\zem\), and userdata/ in the data folder. zem.ini, userdata/ and
// screenshots/ live in the data folder; zem.dat is always read from the game folder.
#pragma once

#include <string>

#include "common/FolderFile.h"

// A base folder of the player's own: the absolute path in the environment variable
// `variable` (XDG_DATA_HOME, XDG_CACHE_HOME), else the home folder + `belowHome`
// ("/.local/share", "/.cache"). On Windows the roaming application data folder, or the
// local one for XDG_CACHE_HOME. Not created.
std::string playerFolder(const char* variable, const char* belowHome);

// Eight hex digits of the 32-bit FNV-1a hash of the text: short, and the same on every
// machine, for folder names that tell two paths apart.
std::string shortHash(const std::string& text);

// The folder for the runtime's files, ending with '/'.
std::string dataDirectory();

// The game folder's own name, after resolving ".", ".." and links; "game" when it has
// none (the root).
std::string gameFolderName(const std::string& gameFolder);

// The per-player folder used for a game folder that cannot be written, ending with '/'
// and not created: `dataHome` (an absolute XDG_DATA_HOME, else HOME + "/.local/share")
// + "/zem/" + a name of the game's own. That name is the game's `title` (made fit for a
// folder name) when it has one, else the game folder's name and a short hash of its
// path, so that two games of one folder name keep their saves apart; a folder named
// after the game folder alone, as earlier versions made it, is kept when it exists.
std::string fallbackDataDirectory(const std::string& gameFolder, const std::string& title);

// The game folder, opened once for the current executable directory; null when it
// cannot be opened.
SharedFolder gameFolder();
// The data folder, opened once (and made when it is the player's and missing); null
// when it cannot be opened.
SharedFolder dataFolder();
// userdata/ of the data folder, opened once without following a link; with `create`
// made when missing. Null when it is missing or cannot be used: a link or a file in its
// place is told to the player once and treated as missing.
SharedFolder userFolder(bool create);

// Forgets the open folders, so that the next use opens them afresh: the executable
// directory changed.
void forgetOpenFolders();

// Where the runtime's settings file lives: zem.ini in the data folder. A data folder
// that is not the game folder is seeded with a copy of the game's own zem.ini first.
struct SettingsLocation {
    SharedFolder folder;
    std::string name;
    std::string path;
};
SettingsLocation settingsLocation();
