// The file name endings of the sound and module formats the runtime reads beside WAVE
// and MOD: the sound and music tables look such names up as they are, and the archive
// tool checks the files it stores under them.
#pragma once

#include <string>

// Endings without the full stop, lower case, each list ending in a null.
extern const char* const kSoundFileEndings[];   // ogg, opus, flac, mp3, aif, aiff.
extern const char* const kModuleFileEndings[];  // xm, it, s3m, ... (formats of the module player).

// True when `name` ends in a full stop and `ending`, letters compared without regard
// to case.
bool nameEndsWith(const std::string& name, const char* ending);
// True when `name` ends in one of `endings`.
bool nameEndsWithAny(const std::string& name, const char* const* endings);
