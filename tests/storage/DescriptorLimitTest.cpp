// A game that uses up every file descriptor (sockets are enough) and then loads from
// zem.dat: each loader says that zem.dat could not be opened and why, instead of
// claiming that the entry is missing, and loading works again once descriptors are free.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScriptProbe.h"
#include "support/TestGame.h"

namespace {
struct LimitedRun {
    // Stays -1 when the pipe or fork fails, or when a signal ends the child.
    int exitCode = -1;
    std::vector<std::string> errLines;
};

// Runs build/zem with `args` under a limit of `descriptors` open files.
LimitedRun runWithDescriptorLimit(std::vector<std::string> args, rlim_t descriptors) {
    LimitedRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    std::string program = ZEM_BINARY_DIR "/zem";
    // These pointers lead into program and the by-value args, so both must stay alive and
    // unresized until execv; the null entry ends the list.
    std::vector<char*> argv{program.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // Set in the child only, so the test process keeps its own limit; the new one survives
        // execv.
        const rlimit limit{descriptors, descriptors};
        setrlimit(RLIMIT_NOFILE, &limit);
        dup2(pipeFds[1], 2);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(pipeFds[0]);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    // The parent's copy of the write end must go first, or the read loop would never see end of
    // file.
    close(pipeFds[1]);
    std::string err;
    char chunk[4096];
    ssize_t got;
    while ((got = read(pipeFds[0], chunk, sizeof chunk)) > 0) err.append(chunk, got);
    close(pipeFds[0]);
    int status = 0;
    // The pipe is drained before this wait, since a child blocked on a full pipe would never exit.
    // A failed fork gives -1, which waitpid would take as any child, hence the check.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    // "a\nb\n" gives "a" and "b", with no empty line after the last newline. Without a final
    // newline, end is npos and substr takes the rest.
    for (size_t start = 0; start < err.size();) {
        const size_t end = err.find('\n', start);
        run.errLines.push_back(err.substr(start, end - start));
        start = end == std::string::npos ? err.size() : end + 1;
    }
    return run;
}

std::string fontBytes() {
    std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(DescriptorLimit, LoadersSayThatTheArchiveCouldNotBeOpened) {
    TempDir game;
    // The held table keeps the sockets referenced, so garbage collection cannot free their
    // descriptors before the loads. A non-nil why shows that the loop ended on a refused socket
    // and not at its cap of 100000.
    const std::string script = kProbeLua + R"lua(
        -- The font engine's library is loaded while it still can be.
        out(loadfont("big.ttf"))
        -- tcp4 makes its socket at once (tcp waits for a bind or a connect).
        local held, why = {}, nil
        while #held < 100000 do
            local s, err = socket.tcp4()
            if not s then why = err break end
            held[#held + 1] = s
        end
        out(why ~= nil)
        include("levels/one")
        out(loadimage("hero"), openres("story.txt"), loadfont(1, "big.ttf"))
        for _, s in ipairs(held) do s:close() end
        include("levels/one")
        function onmainloop() end
    )lua";
    std::string error;
    // Every entry is there: only the descriptors are missing.
    ASSERT_TRUE(writeArchive(game.path() + "zem.dat",
                             {{"main.zem", bytesOf(script), false},
                              {"levels/one.zem", bytesOf("out('one ran')"), false},
                              {"hero.img", bytesOf("x"), false},
                              {"story.txt", bytesOf("x"), false},
                              {"big.ttf", bytesOf(fontBytes()), false}},
                             error))
        << error;
    game.write("zem.ini", "");
    const LimitedRun run =
        runWithDescriptorLimit({"--headless", "--frames", "3", "--log", game.path()}, 64);
    std::vector<std::string> zemLines;
    // Other log output is dropped, but a further message with this prefix would still fail the
    // comparison.
    for (const std::string& line : run.errLines)
        if (line.rfind("zem: ", 0) == 0) zemLines.push_back(line);
    const Lines results = consoleProbeLines(run.errLines);
    const std::string why = ": zem.dat cannot be opened: too many open files";
    // The order is that of the calls in the script. The second include adds no line, because the
    // sockets are closed by then.
    EXPECT_EQ(zemLines, (std::vector<std::string>{
                            "zem: cannot include levels/one.zem" + why,
                            "zem: cannot load image 0 from hero.img" + why,
                            "zem: cannot open resource story.txt" + why,
                            "zem: cannot load font 1 from big.ttf" + why,
                        }));
    // "0" is the early font load and "true" the refused socket; the three loads then fail, and
    // 'one ran' appears once, from the second include alone.
    EXPECT_EQ(results, (Lines{"0", "true", "false false false", "'one ran'"}));
    EXPECT_EQ(run.exitCode, 0);
}
}  // namespace
