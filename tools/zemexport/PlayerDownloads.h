// The downloads made from prebuilt players: a players folder holds one folder per
// platform (linux-x86_64/, windows-x86_64/, web/), each the files every game's download
// of that platform shares; a download is that folder with the game added.
#pragma once

#include <string>

#include "zemexport/GameForExport.h"

enum class Platform { Linux, Windows, Web };

// The file name's end after the game's name ("-linux-x86_64.tar.gz").
const char* downloadSuffix(Platform platform);
// "Linux", "Windows", "web".
const char* platformLabel(Platform platform);

// Whether `players` holds the player of `platform` (its runtime, or its page).
bool hasPlayer(const std::string& players, Platform platform);

// The download's bytes for the game called `name`; false with `error` set when a
// player's file cannot be read or the archive cannot be written.
bool buildDownload(Platform platform, const std::string& players, const GameForExport& game,
                   const std::string& name, std::string& bytes, std::string& error);
