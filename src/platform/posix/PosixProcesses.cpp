// posix_spawnp with stdout on /dev/null and stderr into a pipe, read to its end before
// the program is waited for.
#include "platform/posix/PosixProcesses.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs one program with this process's environment and blocks until it has ended, collecting its
// error text on the way.
extern char** environ;

ProcessStart::Outcome PosixProcesses::run(const std::vector<std::string>& args) {
    Outcome outcome;
    if (args.empty()) return outcome;
    // argv needs writable strings, so the words are copied, and the copy must stay unchanged while
    // argv points into it.
    std::vector<std::string> words = args;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end left open, the read loop would never see the end of the pipe.
    close(pipeEnds[1]);
    char chunk[512];
    for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        outcome.errors.append(chunk, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    // After a failed spawn there is no child to wait for, so waitpid is skipped.
    outcome.ran = spawned == 0 && waitpid(child, &status, 0) == child;
    outcome.succeeded = outcome.ran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}
