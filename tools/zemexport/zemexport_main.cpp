// The export tool's entry point: finds the players folder beside the program (a build
// folder's players/) or in the install's share/zem/players/, then runs the command.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "zemexport/ExportCommand.h"

namespace {
namespace fs = std::filesystem;

// The running program's path: from the system, else (without /proc, as in a bare
// chroot) from the name it was started by, looked up on PATH as the shell did.
fs::path programPath(const char* argv0) {
    std::error_code failed;
    fs::path program = fs::read_symlink("/proc/self/exe", failed);
    if (!failed) return program;
    const std::string name = argv0 ? argv0 : "";
    if (name.find('/') != std::string::npos) return fs::absolute(name, failed);
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) return fs::absolute(candidate, failed);
    }
    return {};
}

std::string playersFolder(const char* argv0) {
    std::error_code failed;
    const fs::path here = fs::weakly_canonical(programPath(argv0), failed).parent_path();
    if (fs::is_directory(here / "players", failed)) return (here / "players").string();
    return (here.parent_path() / "share" / "zem" / "players").string();
}
}  // namespace

int main(int argc, char** argv) {
    return runZemexport(std::vector<std::string>(argv + 1, argv + argc), playersFolder(argv[0]),
                        std::cout, std::cerr);
}
