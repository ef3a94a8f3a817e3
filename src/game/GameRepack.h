// Packs a game's source folder into its zem.dat with the archive tool (`zempack create
// --game`, the rule every packer of a game uses), without ever leaving a half-written
// archive: the new pack is written beside the old one and takes its place only when the
// tool succeeds.
#pragma once

#include <string>
#include <vector>

#include "game/ProcessStart.h"

// Packs `sourceFolder` into `gameFolder` + "zem.dat", running the tool through
// `processes` (null: the platform cannot run it). On failure the old archive stays, and
// `error` holds the tool's own message. `warnings` gets the tool's warnings (links
// left out, pictures that will not look right), without its "zempack: warning: ".
bool repackGame(const std::string& sourceFolder, const std::string& gameFolder,
                ProcessStart* processes, std::string& error, std::vector<std::string>& warnings);

// The archive tool: `zempack` beside the running executable, else the one on PATH.
std::string archiveToolPath();
