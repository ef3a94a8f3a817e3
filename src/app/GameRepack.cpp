// Running zempack in the source folder and swapping the new archive in.
#include "app/GameRepack.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/SourceWatcher.h"

// Packs a source folder by running zempack as a child process and swaps the result in for the
// game's zem.dat. The new archive is written beside the old one as zem.dat.new and renamed only
// after the tool exits with 0, so a failed pack leaves the old archive as it was.
extern char** environ;

std::string archiveToolPath() {
    char self[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the length. /opt/bin/zem
    // leads to /opt/bin/zempack.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string path(self, static_cast<size_t>(length));
        path = path.substr(0, path.rfind('/') + 1) + "zempack";
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    // Without a slash in the name, posix_spawnp searches PATH.
    return "zempack";
}

bool repackGame(const std::string& sourceFolder, const std::string& gameFolder,
                std::string& error) {
    const std::vector<std::string> files = SourceWatcher::packedFiles(sourceFolder);
    if (files.empty()) {
        error = "no files to pack in " + sourceFolder;
        return false;
    }
    // The tool runs in the source folder, so the archive's path must not be relative.
    std::error_code ignored;
    // Nothing is put between the two parts, so gameFolder must end in a slash.
    const std::string archive = std::filesystem::absolute(gameFolder + "zem.dat", ignored).string();
    const std::string fresh = archive + ".new";
    const std::string tool = archiveToolPath();
    std::vector<std::string> args = {tool, "create", fresh};
    args.insert(args.end(), files.begin(), files.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must not change until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The tool runs in the source folder, its messages come back through a pipe.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = "cannot run " + tool;
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, sourceFolder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or the read loop would never see the end of the
    // pipe.
    close(pipeEnds[1]);
    std::string messages;
    char chunk[512];
    // Emptied before waitpid: a tool with much to say would block on a full pipe while the parent
    // waited for it.
    for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        messages.append(chunk, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    const bool ran = spawned == 0 && waitpid(child, &status, 0) == child;
    if (ran && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        std::rename(fresh.c_str(), archive.c_str()) == 0)
        return true;
    std::remove(fresh.c_str());
    while (!messages.empty() && (messages.back() == '\n' || messages.back() == '\r'))
        messages.pop_back();
    error = !messages.empty() ? messages : !ran ? "cannot run " + tool : "packing failed";
    return false;
}
