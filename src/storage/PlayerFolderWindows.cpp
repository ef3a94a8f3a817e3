// The player's own base folders on Windows: the roaming application data folder
// (%APPDATA%) for data, the local one (%LOCALAPPDATA%) for caches.
#include <shlobj.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "common/WidePath.h"
#include "storage/DataFolder.h"

std::string playerFolder(const char* variable, const char* /*belowHome*/) {
    const bool cache = std::strcmp(variable, "XDG_CACHE_HOME") == 0;
    PWSTR known = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(cache ? FOLDERID_LocalAppData : FOLDERID_RoamingAppData, 0, nullptr,
                             &known) == S_OK)
        folder = pathFromWide(known);
    CoTaskMemFree(known);
    if (folder.empty()) {
        const wchar_t* fromEnvironment = _wgetenv(cache ? L"LOCALAPPDATA" : L"APPDATA");
        folder = fromEnvironment ? pathFromWide(fromEnvironment) : std::string(".");
    }
    while (folder.size() > 3 && folder.back() == '/') folder.pop_back();
    return folder;
}
