// Replacing a file on disk: links and other things that are not regular files left
// alone, hard links, two writers at once, kept permissions, and failures that keep the
// old file.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FileReplace.h"
#include "common/FolderFile.h"
#include "storage/IniFile.h"
#include "support/TestGame.h"

namespace {
bool isLink(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The names in the folder, sorted: shows a temporary file left behind.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Whatever stands at the name and is not a regular file stays as it is, and nothing is
// written through it, even when the bytes are what the link's target already holds.
TEST(FileReplace, NeverReplacesOrWritesThroughWhatIsNotARegularFile) {
    const struct {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"link to a file", "new"}, {"link to a file holding the bytes", "outside"},
        {"dangling link", "new"},  {"fifo", "new"},
        {"folder", "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("outside/target", "outside");
        dir.write("game/.keep", "");
        const std::string at = dir.path() + "game/s.ini";
        const std::string kind = c.name;
        if (kind == "dangling link")
            ASSERT_EQ(symlink((dir.path() + "outside/new").c_str(), at.c_str()), 0);
        else if (kind == "fifo")
            ASSERT_EQ(mkfifo(at.c_str(), 0666), 0);
        else if (kind == "folder")
            ASSERT_EQ(mkdir(at.c_str(), 0777), 0);
        else
            ASSERT_EQ(symlink((dir.path() + "outside/target").c_str(), at.c_str()), 0);
        EXPECT_FALSE(replaceFile(at, c.bytes));
        EXPECT_EQ(isLink(at), kind.find("link") != std::string::npos);
        EXPECT_EQ(dir.read("outside/target"), "outside");
        EXPECT_FALSE(dir.exists("outside/new"));
        EXPECT_EQ(namesIn(dir.path() + "game"), (std::vector<std::string>{".keep", "s.ini"}));
    }
}

// A file with other names is replaced only when that is allowed, and then the other
// name keeps the old bytes: the rename gives this name a new file.
TEST(FileReplace, HardLinkedFilesAreReplacedOnlyWhenAllowed) {
    TempDir dir;
    dir.write("s.ini", "old");
    const std::string path = dir.path() + "s.ini";
    ASSERT_EQ(link(path.c_str(), (dir.path() + "other").c_str()), 0);
    const FolderFile folder = openFolderPath(dir.path());
    ASSERT_TRUE(folder);
    EXPECT_FALSE(replaceFileAt(folder.fd.get(), "s.ini", "new", HardLinks::Refuse));
    EXPECT_EQ(dir.read("s.ini"), "old");
    EXPECT_TRUE(replaceFileAt(folder.fd.get(), "s.ini", "new", HardLinks::Replace));
    EXPECT_EQ(dir.read("s.ini"), "new");
    EXPECT_EQ(dir.read("other"), "old");
}

// Two processes saving one file at the same time each write a temporary file of their
// own: every save succeeds, the file always holds one whole save, and no temporary file
// stays behind.
TEST(FileReplace, TwoProcessesSavingOneFileBothSucceed) {
    TempDir dir;
    const std::string path = dir.path() + "s.ini";
    const auto saver = [&](char fill) {
        const pid_t child = fork();
        if (child == 0) {
            const std::string bytes(4096, fill);
            int failures = 0;
            for (int i = 0; i < 300; ++i) failures += !replaceFile(path, bytes + std::to_string(i));
            _exit(failures == 0 ? 0 : 1);
        }
        return child;
    };
    const pid_t first = saver('a');
    const pid_t second = saver('b');
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    for (const pid_t child : {first, second}) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save answered false";
    }
    const std::string last = dir.read("s.ini");
    ASSERT_GE(last.size(), 4096u);
    EXPECT_TRUE(last.find_first_not_of(last[0]) == 4096) << "the file mixes two saves";
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"s.ini"});
}

// A file that already holds the bytes is left as it is (the same inode: no rename), and
// other bytes are written.
TEST(FileReplace, AFileAlreadyHoldingTheBytesIsLeftAlone) {
    TempDir dir;
    dir.write("s.ini", "same");
    const std::string path = dir.path() + "s.ini";
    struct stat before {
    }, after{};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    EXPECT_TRUE(replaceFile(path, "same"));
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(replaceFile(path, "samf"));
    EXPECT_EQ(dir.read("s.ini"), "samf");
}

TEST(FileReplace, KeepsThePermissionsOfTheOldFile) {
    TempDir dir;
    dir.write("s.ini", "old");
    const std::string path = dir.path() + "s.ini";
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(replaceFile(path, "new"));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(FileReplace, FailureKeepsTheOldFileAndClosingSaysSo) {
    TempDir dir;
    dir.write("folder/s.ini", "[s]\nk=old\n");
    // Writes fail beyond 4 bytes in the child, as on a full disk: the new file cannot be
    // written, and its temporary file goes again.
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4, 4};
        setrlimit(RLIMIT_FSIZE, &limit);
        IniFile ini(dir.path() + "folder/s.ini", false);
        ini.open();
        ini.setString("s", "k", "new");
        _exit(ini.close() ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save answered true";
    EXPECT_EQ(dir.read("folder/s.ini"), "[s]\nk=old\n");
    EXPECT_EQ(namesIn(dir.path() + "folder"), std::vector<std::string>{"s.ini"});

    IniFile missingFolder(dir.path() + "no-such-folder/s.ini", false);
    missingFolder.open();
    EXPECT_FALSE(missingFolder.close());
    EXPECT_FALSE(dir.exists("no-such-folder"));

    IniFile closed(dir.path() + "folder/other.ini", false);
    EXPECT_TRUE(closed.close());  // Nothing open, nothing to write.
    EXPECT_FALSE(dir.exists("folder/other.ini"));
}
// The new bytes reach the disk before they take the name: the flush runs once, on the
// temporary file that holds them whole, while the name still holds the old file; a
// failed flush answers false and leaves the old file with nothing beside it.
struct SyncSeen {
    static inline std::string path;
    static inline int calls = 0;
    static inline int result = 0;
    static inline off_t flushedSize = -1;
    static inline std::string nameHeld;
    static int sync(int fd) {
        ++calls;
        struct stat st {};
        flushedSize = fstat(fd, &st) == 0 ? st.st_size : -1;
        std::ifstream held(path, std::ios::binary);
        nameHeld.assign(std::istreambuf_iterator<char>(held), {});
        return result;
    }
};

TEST(FileReplace, FlushesTheNewFileBeforeTheRenameAndHeedsAFailedFlush) {
    const struct {
        int syncResult;
        bool replaced;
    } cases[] = {{0, true}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.syncResult);
        TempDir dir;
        dir.write("s.ini", "old");
        SyncSeen::path = dir.path() + "s.ini";
        SyncSeen::calls = 0;
        SyncSeen::result = c.syncResult;
        const FileSync saved = setFileSync(&SyncSeen::sync);
        const bool replaced = replaceFile(SyncSeen::path, "new bytes");
        setFileSync(saved);
        EXPECT_EQ(replaced, c.replaced);
        EXPECT_EQ(SyncSeen::calls, 1);
        EXPECT_EQ(SyncSeen::flushedSize, 9);
        EXPECT_EQ(SyncSeen::nameHeld, "old");
        EXPECT_EQ(dir.read("s.ini"), c.replaced ? "new bytes" : "old");
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"s.ini"});
    }
}

// A file its owner made read-only is not replaced behind its back (a folder that lets
// anyone make files would otherwise allow it). Run as a plain user: root may write
// anything.
TEST(FileReplace, ReadOnlyFileStaysAsItIs) {
    TempDir dir;
    dir.write("s.ini", "old");
    const std::string path = dir.path() + "s.ini";
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
        _exit(replaceFile(path, "new") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the read-only file was replaced";
    EXPECT_EQ(dir.read("s.ini"), "old");
}
}  // namespace
