// The reasons a game's main script cannot be extracted, found only after the extraction
// failed, so the path that starts a game does no extra work.
#include "script/StartFailure.h"

#include <sys/stat.h>

#include <cstdio>

#include "common/ExecutableDir.h"
#include "storage/ResourceArchive.h"

std::string whyMainScriptIsMissing() {
    const std::string path = executableDirectory() + "zem.dat";
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return "cannot start: there is no zem.dat in " + executableDirectory();
    if (S_ISDIR(st.st_mode)) return "cannot start: " + path + " is a folder, not a game archive";
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
    } else {
        return "cannot start: cannot read " + path;
    }
    if (st.st_size == 0) return "cannot start: " + path + " is empty";
    ResourceArchive archive;
    if (!archive.open("zem.dat"))
        return "cannot start: " + path +
               " is not a game archive (damaged, or not packed by zempack)";
    return "cannot start: " + path + " holds no readable main.zem";
}
