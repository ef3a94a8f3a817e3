// Where the runtime writes: the game folder when it is writable, else a folder of the
// player's own, $XDG_DATA_HOME/zem/GAME/ (by default ~/.local/share/zem/GAME/), named
// after the game folder and created on first use. zem.ini, userdata/ and screenshots/
// live there; zem.dat is always read from the game folder.
#pragma once

#include <string>

// The folder for the runtime's files, ending with '/'.
std::string dataDirectory();

// The game folder's own name, after resolving ".", ".." and links; "game" when it has
// none (the root).
std::string gameFolderName(const std::string& gameFolder);

// The per-player folder used for a game folder that cannot be written: `dataHome`
// (an absolute XDG_DATA_HOME, else HOME + "/.local/share") + "/zem/" + the game
// folder's name + "/". Not created.
std::string fallbackDataDirectory(const std::string& gameFolder);

// The path of the settings file `name` (zem.ini): in the game folder when it is
// writable; else in the data folder, seeded with the game's own copy on first use.
std::string settingsFilePath(const std::string& name);
