// Saves under a crashing machine and a full disk: the real runtime killed with SIGKILL
// in the middle of a loop of config saves, and games whose disk fills up (a tiny tmpfs
// where one can be mounted, a file size limit everywhere), run in child processes.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "common/LogSink.h"
#include "storage/IniFile.h"
#include "support/ScriptProbe.h"
#include "support/TestGame.h"
#include "zempack/ArchiveWriter.h"

namespace {
// A child process whose standard way of answering is a pipe: `body` runs in it, and
// what it writes with `send` reaches the parent, which may read it line by line.
class Child {
  public:
    explicit Child(const std::function<void(int fd)>& body) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            body(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        reading_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            wait();
        }
        if (reading_ >= 0) close(reading_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    // The next line the child sent, without its end; false at the end of what it sent.
    bool readLine(std::string& line) {
        line.clear();
        char c;
        while (::read(reading_, &c, 1) == 1) {
            if (c == '\n') return true;
            line += c;
        }
        return !line.empty();
    }
    void killNow() { kill(pid_, SIGKILL); }
    // The child's wait status.
    int wait() {
        int status = 0;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_ = -1;
    int reading_ = -1;
};

void send(int fd, const std::string& line) {
    const std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) < 0) _exit(3);
}

// Each frame saves the settings file five times; every save writes 200 keys that all
// carry the save's number, in one file of about 13 KiB, and then says which it was.
const char* const kSavingGame = R"lua(
    local n = 0
    local padding = string.rep("v", 60)
    function onmainloop()
        for _ = 1, 5 do
            n = n + 1
            openconfig("save")
            for k = 1, 200 do writeconfigstring("s", "k" .. k, n .. padding) end
            closeconfig()
            addconsole("T:saved " .. n)
        end
    end
)lua";

// The save number that every key of the file holds, or -1 when the file is missing,
// cut or mixed.
long consistentSave(const std::string& path) {
    IniFile ini(path, false);
    ini.open();
    const std::string first = ini.getString("s", "k1", "", 512);
    for (int k = 2; k <= 200; ++k) {
        std::string key = "k";
        key += std::to_string(k);
        if (ini.getString("s", key, "", 512) != first) return -1;
    }
    ini.close();
    const std::string padding(60, 'v');
    if (first.size() <= padding.size() || first.substr(first.size() - 60) != padding) return -1;
    return std::stol(first.substr(0, first.size() - 60));
}

TEST(SaveSafety, KilledDuringSavesLeavesTheOldOrTheNewFile) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(writeArchive(dir.path() + "zem.dat",
                             {ArchiveInput{"main.zem", bytesOf(kSavingGame), false}}, error))
        << error;
    const std::string save = dir.path() + "userdata/save.zemff";
    std::mt19937 random(11);
    for (int trial = 0; trial < 10; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const int waitFor = std::uniform_int_distribution<int>(1, 8)(random);
        Child child([&](int fd) {
            setLogSink([fd](std::string_view line) {
                if (line.rfind("T:", 0) == 0) send(fd, std::string(line));
            });
            runZem({"--headless", "--frames", "100000", dir.path()});
        });
        ASSERT_TRUE(child.started());
        std::string line;
        long seen = 0;
        while (seen < waitFor && child.readLine(line))
            seen = std::stol(line.substr(std::string("T:saved ").size()));
        child.killNow();
        child.wait();
        ASSERT_EQ(seen, waitFor);
        // The child may have gone on saving before the kill reached it: the file holds
        // one whole save, the last one reported or a later one.
        const long onDisk = consistentSave(save);
        EXPECT_GE(onDisk, seen) << "the file is cut or mixed when -1";
    }
}

// The ways a test can fill the disk under a game's userdata/ folder.
enum class FullDisk { Tmpfs, FileSizeLimit };

// Mounts a 16 KiB tmpfs on `folder` in a mount namespace of this process alone, so the
// mount ends with the process whatever happens; false where that is not allowed.
bool mountTinyDisk(const std::string& folder) {
    if (unshare(CLONE_NEWNS) != 0) return false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") == 0;
}

// Writes beyond 16 KiB in any file fail as on a full disk (EFBIG instead of ENOSPC).
void limitFileSize() {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16 * 1024, 16 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// A save that fits, one that does not, appending until the disk refuses, then a save
// of the small settings again.
const char* const kFillingGame = R"lua(
    openconfig("save"); writeconfigstring("s", "k", "old"); out(closeconfig())
    openconfig("save"); writeconfigstring("s", "k", string.rep("x", 40000)); out(closeconfig())
    openconfig("save"); out(readconfigstring("s", "k"))
    local d, n = openfile("log", "w"), 0
    while n < 100 and writefile(d, string.rep("y", 1000)) do n = n + 1 end
    out(n < 100, writefile(d, "z"), closefile(d))
    out(closeconfig())
    openconfig("save"); out(readconfigstring("s", "k")); closeconfig()
)lua";

std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = '|';
    return text;
}

class SaveSafetyFullDisk : public testing::TestWithParam<FullDisk> {};

TEST_P(SaveSafetyFullDisk, AnswersFalseAndKeepsTheOldSave) {
    const FullDisk way = GetParam();
    Child child([&](int fd) {
        TestGame game;
        const std::string userdata = game.dir().path() + "userdata";
        mkdir(userdata.c_str(), 0777);
        if (way == FullDisk::Tmpfs && !mountTinyDisk(userdata)) {
            send(fd, "cannot mount");
            return;
        }
        if (way == FullDisk::FileSizeLimit) limitFileSize();
        game.setMain(kProbeLua + kFillingGame);
        const RunResult result = game.run(2);
        for (const std::string& line : probeLines(result)) send(fd, line);
        send(fd, "file " + oneLine(game.dir().read("userdata/save.zemff")));
        // Every failed append was taken back: whole records and the last "z".
        const size_t logged = game.dir().read("userdata/log.zemff").size();
        send(fd, "log " + (logged % 1000 == 1 ? std::string("whole") : std::to_string(logged)));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(userdata))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string listed = "files";
        for (const std::string& name : names) listed += " " + name;
        send(fd, listed);
        if (way == FullDisk::Tmpfs) umount2(userdata.c_str(), MNT_DETACH);
    });
    ASSERT_TRUE(child.started());
    Lines lines;
    std::string line;
    while (child.readLine(line)) lines.push_back(line);
    EXPECT_EQ(child.wait(), 0);
    if (lines == Lines{"cannot mount"}) GTEST_SKIP() << "no tmpfs can be mounted here";
    // The failed append left no part of its record, so the one byte after it fits; the
    // close still says that a write failed. The last save holds exactly what the file
    // already holds: nothing needs writing, so it succeeds even on a full disk. No
    // temporary file stays behind.
    EXPECT_EQ(lines, (Lines{"true", "false", "'old'", "true true false", "true", "'old'",
                            "file [s]|k=old||", "log whole", "files log.zemff save.zemff"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, SaveSafetyFullDisk,
                         testing::Values(FullDisk::Tmpfs, FullDisk::FileSizeLimit),
                         [](const testing::TestParamInfo<FullDisk>& info) {
                             return info.param == FullDisk::Tmpfs ? "Tmpfs" : "FileSizeLimit";
                         });
}  // namespace
