// The runtime is a window program, so a double-click opens no console; started from a
// console, it writes there all the same, through the console's own output (CONOUT$) in
// UTF-8. Output that was redirected (a file, a pipe) stays where it was sent.
#include "platform/windows/WindowsStart.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>

#include "common/WidePath.h"

namespace {
// Whether the standard handle goes somewhere already (a file, a pipe, a console).
bool isRedirected(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void useParentConsole() {
    const bool outputFree = !isRedirected(STD_OUTPUT_HANDLE);
    const bool errorsFree = !isRedirected(STD_ERROR_HANDLE);
    if (!outputFree && !errorsFree) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // Double-clicked: no console.
    if (outputFree && std::freopen("CONOUT$", "w", stdout))
        std::setvbuf(stdout, nullptr, _IOFBF, 4096);
    if (errorsFree && std::freopen("CONOUT$", "w", stderr))
        std::setvbuf(stderr, nullptr, _IONBF, 0);
    SetConsoleOutputCP(CP_UTF8);
}

std::vector<std::string> utf8Arguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words) return args;
    for (int i = 1; i < count; ++i) args.push_back(utf8FromWide(words[i]));
    LocalFree(words);
    return args;
}
}  // namespace

std::vector<std::string> startWindowsProcess() {
    // A DLL that SDL or the system loads late must never come from the current folder
    // (perhaps a game's) or from PATH.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    useParentConsole();
    return utf8Arguments();
}
