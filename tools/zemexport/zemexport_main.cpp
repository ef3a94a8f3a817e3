// The export tool's entry point: finds the players folder beside the program (a build
// folder's players/) or in the install's share/zem/players/, then runs the command.
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <iostream>

#include "zemexport/ExportCommand.h"

namespace {
std::string playersFolder() {
    namespace fs = std::filesystem;
    std::error_code failed;
    const fs::path program = fs::read_symlink("/proc/self/exe", failed);
    if (failed) return "players";
    const fs::path here = program.parent_path();
    if (fs::is_directory(here / "players", failed)) return (here / "players").string();
    return (here.parent_path() / "share" / "zem" / "players").string();
}
}  // namespace

int main(int argc, char** argv) {
    return runZemexport(std::vector<std::string>(argv + 1, argv + argc), playersFolder(), std::cout,
                        std::cerr);
}
