// Replacing a settings file on disk: links followed or replaced, what a crash leaves
// behind, kept permissions, and failures that keep the old file.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "storage/FileReplace.h"
#include "storage/IniFile.h"
#include "support/TestGame.h"

namespace {
bool isLink(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST(FileReplace, LinksAreFollowedOrReplacedAsAsked) {
    const struct {
        LinkPolicy links;
        const char* name;
        bool linkStays;
        const char* target;  // The linked file afterwards.
    } cases[] = {
        {LinkPolicy::FollowLink, "follow", true, "new"},
        {LinkPolicy::ReplaceLink, "replace", false, "outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("target", "outside");
        const std::string link = dir.path() + "link";
        ASSERT_EQ(symlink((dir.path() + "target").c_str(), link.c_str()), 0);
        EXPECT_TRUE(replaceFile(link, "new", c.links));
        EXPECT_EQ(isLink(link), c.linkStays);
        EXPECT_EQ(dir.read("link"), "new");
        EXPECT_EQ(dir.read("target"), c.target);
        EXPECT_FALSE(dir.exists("link.tmp"));
        EXPECT_FALSE(dir.exists("target.tmp"));
    }
}

// A crash can leave NAME.tmp behind, and anything may stand there, a link included:
// it is removed, never written through.
TEST(FileReplace, LeftoverTemporaryIsNeverWrittenThrough) {
    TempDir dir;
    dir.write("outside", "keep");
    dir.write("s.ini", "old");
    ASSERT_EQ(symlink((dir.path() + "outside").c_str(), (dir.path() + "s.ini.tmp").c_str()), 0);
    EXPECT_TRUE(replaceFile(dir.path() + "s.ini", "new", LinkPolicy::FollowLink));
    EXPECT_EQ(dir.read("s.ini"), "new");
    EXPECT_EQ(dir.read("outside"), "keep");
    EXPECT_FALSE(dir.exists("s.ini.tmp"));
}

// A file that already holds the bytes is left as it is (the same inode: no rename); a
// link holding them is still replaced when asked, and other bytes are written.
TEST(FileReplace, AFileAlreadyHoldingTheBytesIsLeftAlone) {
    TempDir dir;
    dir.write("s.ini", "same");
    const std::string path = dir.path() + "s.ini";
    struct stat before {
    }, after{};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    EXPECT_TRUE(replaceFile(path, "same", LinkPolicy::FollowLink));
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(replaceFile(path, "samf", LinkPolicy::FollowLink));
    EXPECT_EQ(dir.read("s.ini"), "samf");
    const std::string link = dir.path() + "link";
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    EXPECT_TRUE(replaceFile(link, "samf", LinkPolicy::ReplaceLink));
    EXPECT_FALSE(isLink(link));
}

TEST(FileReplace, KeepsThePermissionsOfTheOldFile) {
    TempDir dir;
    dir.write("s.ini", "old");
    const std::string path = dir.path() + "s.ini";
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(replaceFile(path, "new", LinkPolicy::FollowLink));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(FileReplace, FailureKeepsTheOldFileAndClosingSaysSo) {
    TempDir dir;
    dir.write("folder/s.ini", "[s]\nk=old\n");
    // A folder where the new file cannot be made: NAME.tmp is taken by a folder that is
    // not empty, so it cannot be removed or opened.
    dir.write("folder/s.ini.tmp/blocker", "");
    IniFile ini(dir.path() + "folder/s.ini", false);
    ini.open();
    ini.setString("s", "k", "new");
    EXPECT_FALSE(ini.close());
    EXPECT_EQ(dir.read("folder/s.ini"), "[s]\nk=old\n");

    IniFile missingFolder(dir.path() + "no-such-folder/s.ini", false);
    missingFolder.open();
    EXPECT_FALSE(missingFolder.close());
    EXPECT_FALSE(dir.exists("no-such-folder"));

    IniFile closed(dir.path() + "folder/other.ini", false);
    EXPECT_TRUE(closed.close());  // Nothing open, nothing to write.
    EXPECT_FALSE(dir.exists("folder/other.ini"));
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
        _exit(replaceFile(path, "new", LinkPolicy::FollowLink) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the read-only file was replaced";
    EXPECT_EQ(dir.read("s.ini"), "old");
}
}  // namespace
