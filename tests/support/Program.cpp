// Spawning a built executable with its stdout and stderr sent to temp files.
#include "support/Program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "support/TestGame.h"

// Starts a program from the build directory with posix_spawn, waits for it to end and returns its
// exit code with what it wrote. The child's two output streams go to files in a temp folder, not
// pipes, so it cannot block on a full pipe and the files are read once it has exited.
extern char** environ;

std::vector<std::string> ProgramResult::errLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, const char*>>& environment) {
    const std::string path = std::string(ZEM_BINARY_DIR) + "/" + program;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool changed = false;
        // The "=" belongs to the match: changing PATH must not drop an entry such as PATH_EXTRA=1.
        for (const auto& [name, value] : environment) changed |= entry.rfind(name + "=", 0) == 0;
        if (!changed) env.push_back(entry);
    }
    // A null value adds nothing here, and its inherited entry was dropped above, so the variable
    // ends up unset.
    for (const auto& [name, value] : environment)
        if (value) env.push_back(name + "=" + value);

    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // These pointers are taken after the last push_back to env, since a growing vector would move
    // the strings they point into.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    TempDir outputs;
    const std::string outPath = outputs.path() + "out";
    const std::string errPath = outputs.path() + "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so strerror gets that and not errno.
    if (failed != 0)
        throw std::runtime_error("cannot start " + path + ": " + std::strerror(failed));
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so a failed call is repeated.
    while (waitpid(pid, &status, 0) < 0) {
    }
    ProgramResult result;
    // An exit with 3 gives 3; a death by signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = outputs.read("out");
    result.err = outputs.read("err");
    return result;
}
