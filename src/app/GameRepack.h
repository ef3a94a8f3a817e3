// Packs a game's source folder into its zem.dat with the archive tool, the way
// scripts/play does, without ever leaving a half-written archive: the new pack is
// written beside the old one and takes its place only when the tool succeeds.
#pragma once

#include <string>

// Packs the files of `sourceFolder` (SourceWatcher::packedFiles) into
// `gameFolder` + "zem.dat". On failure the old archive stays, and `error` holds the
// tool's own message.
bool repackGame(const std::string& sourceFolder, const std::string& gameFolder, std::string& error);

// The archive tool: `zempack` beside the running executable, else the one on PATH.
std::string archiveToolPath();
