// The executable directory: the folder that holds zem.ini, zem.dat and userdata/.
// It is the GAME_DIR of the command line when given, else the running executable's folder.
#pragma once

#include <string>

// The directory, always ending with '/'.
const std::string& executableDirectory();

// Replaces the directory (a trailing '/' is added when missing).
void setExecutableDirectory(const std::string& directory);

// The user folder: "userdata/" in the data folder (DataFolder.h), which is this
// directory whenever it can be written.
std::string userDataDirectory();
