// The player's own base folders on POSIX systems: the XDG variables, else the home
// folder from HOME or the password database.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "storage/DataFolder.h"

std::string playerFolder(const char* variable, const char* belowHome) {
    const char* xdg = std::getenv(variable);
    // Relative values are to be ignored, as if unset.
    if (xdg && xdg[0] == '/') {
        std::string folder = xdg;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    }
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : "/tmp";
    }
    return std::string(home) + belowHome;
}
