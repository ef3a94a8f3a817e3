// The endings of sound and module files, and matching them.
#include "audio/AudioNames.h"

#include <cctype>
#include <cstring>

// Tells by its ending whether a file name belongs to a known sound or module format:
// nameEndsWithAny walks one of these lists up to its closing null and asks nameEndsWith about each
// ending.
const char* const kSoundFileEndings[] = {"ogg", "opus", "flac", "mp3", "aif", "aiff", nullptr};
const char* const kModuleFileEndings[] = {
    "xm",   "it",   "s3m", "stm",  "stx", "mtm", "669", "med", "mmd0", "mmd1",
    "mmd2", "mmd3", "okt", "okta", "far", "ult", "ptm", "dbm", "digi", "dsm",
    "dmf",  "amf",  "gdm", "imf",  "j2b", "mdl", "psm", "rtm", "umx",  "mgt",
    "fnk",  "liq",  "ims", "emod", "gmc", "mfp", "dtm", "sfx", nullptr};

bool nameEndsWith(const std::string& name, const char* ending) {
    const size_t length = std::strlen(ending);
    // For boom.ogg and ogg, 8 >= 4 holds and name[4] is the full stop. The size test comes first,
    // so the index cannot wrap below zero.
    if (name.size() < length + 1 || name[name.size() - length - 1] != '.') return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - length + i])) != ending[i])
            return false;
    return true;
}

bool nameEndsWithAny(const std::string& name, const char* const* endings) {
    for (const char* const* ending = endings; *ending; ++ending)
        if (nameEndsWith(name, *ending)) return true;
    return false;
}
