// Running zempack on the source folder through the platform's process start: it writes
// the new archive over zem.dat through the one file replacement, so a failed pack leaves
// the old archive.
#include "game/GameRepack.h"

#include <vector>

#include "common/SystemPaths.h"

std::string archiveToolPath() {
    const std::string self = programFile();
    const std::string tool = kWindowsFileNames ? "zempack.exe" : "zempack";
    if (!self.empty()) {
        const std::string path = self.substr(0, self.rfind('/') + 1) + tool;
        if (isProgramFile(path)) return path;
    }
    return tool;
}

namespace {
// The tool's stderr: its warning lines into `warnings`, the rest (its error) returned.
std::string splitMessages(const std::string& messages, std::vector<std::string>& warnings) {
    static const std::string kWarning = "zempack: warning: ";
    std::string rest;
    size_t at = 0;
    while (at < messages.size()) {
        size_t end = messages.find('\n', at);
        if (end == std::string::npos) end = messages.size();
        const std::string line = messages.substr(at, end - at);
        at = end + 1;
        if (line.rfind(kWarning, 0) == 0)
            warnings.push_back(line.substr(kWarning.size()));
        else if (!line.empty())
            rest += (rest.empty() ? "" : " ") + line;
    }
    return rest;
}
}  // namespace

bool repackGame(const std::string& sourceFolder, const std::string& gameFolder,
                ProcessStart* processes, std::string& error, std::vector<std::string>& warnings) {
    const std::string archive = gameFolder + "zem.dat";
    const std::string tool = archiveToolPath();
    // After "--" no path is taken for an option, whatever it starts with.
    const ProcessStart::Outcome outcome =
        processes ? processes->run({tool, "create", "--game", sourceFolder, "--", archive})
                  : ProcessStart::Outcome{};
    const std::string failure = splitMessages(outcome.errors, warnings);
    if (outcome.succeeded) return true;
    error = !failure.empty() ? failure : !outcome.ran ? "cannot run " + tool : "packing failed";
    return false;
}
