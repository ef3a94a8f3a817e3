// Running zempack on the source folder: it writes the new archive over zem.dat through
// the one file replacement, so a failed pack leaves the old archive.
#include "game/GameRepack.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <vector>

extern char** environ;

std::string archiveToolPath() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string path(self, static_cast<size_t>(length));
        path = path.substr(0, path.rfind('/') + 1) + "zempack";
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return "zempack";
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

bool repackGame(const std::string& sourceFolder, const std::string& gameFolder, std::string& error,
                std::vector<std::string>& warnings) {
    const std::string archive = gameFolder + "zem.dat";
    const std::string tool = archiveToolPath();
    // After "--" no path is taken for an option, whatever it starts with.
    std::vector<std::string> args = {tool, "create", "--game", sourceFolder, "--", archive};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The tool's messages come back through a pipe.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = "cannot run " + tool;
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string messages;
    char chunk[512];
    for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        messages.append(chunk, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    const bool ran = spawned == 0 && waitpid(child, &status, 0) == child;
    const std::string failure = splitMessages(messages, warnings);
    if (ran && WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    error = !failure.empty() ? failure : !ran ? "cannot run " + tool : "packing failed";
    return false;
}
