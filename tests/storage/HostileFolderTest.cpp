// Game folders built to get out, through the real runtime: zem.ini, zem.dat, userdata/
// and user files as links to files outside, FIFOs and hard links. Each run must end
// with its exact zem: lines, give the game what a missing file gives, and leave
// everything outside the game folder as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Program.h"
#include "support/ScriptProbe.h"
#include "support/TestGame.h"

namespace {
namespace fs = std::filesystem;

// Reads the whole file in binary mode, so nothing is translated. A file that cannot be opened
// gives an empty string. The stream opens whatever the path names and would block on a FIFO, so
// snapshot calls this only after lstat has shown a regular file.
std::string bytesAt(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// What a folder holds, read without following links or opening FIFOs: each path below
// it with its kind and its bytes or link target.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> seen;
    // The iterator by default lists a link to a folder without entering it, so the walk stays
    // below the folder.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) continue;
        // The key is the path without the folder's prefix. The map sorts its keys, so two
        // snapshots compare equal whatever order the file system lists the entries in.
        std::string& what = seen[path.substr(folder.size())];
        if (S_ISLNK(st.st_mode))
            what = "link " + fs::read_symlink(entry.path()).string();
        else if (S_ISREG(st.st_mode))
            what = "file " + bytesAt(path);
        else
            what = S_ISDIR(st.st_mode) ? "folder" : "other";
    }
    return seen;
}

// A failed ASSERT leaves only this helper, not the test that called it. The test therefore checks
// HasFatalFailure after planting.
void linkTo(const std::string& target, const std::string& at) {
    ASSERT_EQ(symlink(target.c_str(), at.c_str()), 0) << at;
}

// The scripts ask for this key with "none" as the default, so a result of 'SECRET' shows that the
// outside file was read.
const std::string kSecret = "[default]\nkey=SECRET\n# keep this comment\n";

struct Hostile {
    const char* name;
    // Plants the hostile pieces: the game folder, the outside folder.
    std::function<void(const std::string& game, const std::string& outside)> plant;
    // Lua text placed between the probe code and an empty onmainloop, so it runs as the top level
    // of main.zem.
    std::string script;
    std::vector<std::string> zemLines;  // "$DIR" stands for the game folder.
    Lines results;
    int exitCode;
};

// The game path already ends with a slash, so "$DIRzem.ini" with "/tmp/g/" becomes
// "/tmp/g/zem.ini". Each search starts again at the front, so `dir` must not itself contain
// "$DIR".
std::string expand(std::string line, const std::string& dir) {
    for (size_t at = line.find("$DIR"); at != std::string::npos; at = line.find("$DIR"))
        line.replace(at, 4, dir);
    return line;
}

const std::string kNotFollowed = " is a symbolic link, which the runtime does not follow";
// Added for files a game can run without. The zem.dat cases leave it out, because there the start
// fails with exit code 1.
const std::string kMissing = ": treated as missing";

TEST(HostileFolder, NothingOutsideIsReadOrChanged) {
    // Tries writing, reading, finding and deleting the same user file, then settings under the
    // same name. A refused file gives four times false, the default 'none' and a failed close.
    // Although the file is tried many times, the cases expect its zem: line only once.
    const std::string userFiles = R"lua(
        out(openfile("save", "w"), openfile("save", "r"), fileexists("save"), deletefile("save"))
        openconfig("save")
        out(readconfigstring("default", "key", "none"))
        writeconfigstring("s", "k", "v")
        out(closeconfig())
    )lua";
    const Hostile cases[] = {
        {"zem.ini links to a file outside",
         [](const std::string& game, const std::string& outside) {
             linkTo(outside + "credentials", game + "zem.ini");
         },
         R"lua(
            openconfig("zem.ini")
            out(readconfigstring("default", "key", "none"))
            writeconfigstring("zz", "k", "v\necho INJECTED\n#")
            out(closeconfig())
         )lua",
         {"zem: $DIRzem.ini" + kNotFollowed + kMissing},
         {"'none'", "false"},
         0},
        {"zem.ini links to /dev/zero",
         [](const std::string& game, const std::string&) { linkTo("/dev/zero", game + "zem.ini"); },
         "openconfig('zem.ini') out(closeconfig())",
         {"zem: $DIRzem.ini" + kNotFollowed + kMissing},
         {"false"},
         0},
        {"zem.ini is a FIFO",
         [](const std::string& game, const std::string&) {
             // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang
             // the run. The script must instead get its default, 7.
             ASSERT_EQ(mkfifo((game + "zem.ini").c_str(), 0666), 0);
         },
         "openconfig('zem.ini') out(readconfignumber('startup', 'fps', 7), closeconfig())",
         {"zem: $DIRzem.ini is a FIFO, not a regular file" + kMissing},
         {"7 false"},
         0},
        // Reading a hard-linked zem.ini is harmless; its rewrite gives the game folder a
        // file of its own and leaves the other name as it was.
        {"zem.ini is a hard link to a file outside",
         [](const std::string& game, const std::string& outside) {
             // Both names now share one file, so writing in place would change the outside bytes
             // too. Hard links work only within one file system, so both temporary folders must be
             // on the same one.
             ASSERT_EQ(link((outside + "credentials").c_str(), (game + "zem.ini").c_str()), 0);
         },
         "openconfig('zem.ini') writeconfigstring('zz', 'k', 'v') out(closeconfig())",
         {},
         {"true"},
         0},
        {"zem.dat links to an archive outside",
         [](const std::string& game, const std::string& outside) {
             // The real archive is moved out and linked back, so the link leads to a valid archive
             // and the refusal can only come from the link itself.
             fs::rename(game + "zem.dat", outside + "zem.dat");
             linkTo(outside + "zem.dat", game + "zem.dat");
         },
         "out('ran')",
         {"zem: cannot start: $DIRzem.dat" + kNotFollowed},
         {},
         1},
        {"zem.dat is a FIFO",
         [](const std::string& game, const std::string&) {
             // mkfifo fails on a name that exists, so the archive written for each case has to go
             // first.
             fs::remove(game + "zem.dat");
             ASSERT_EQ(mkfifo((game + "zem.dat").c_str(), 0666), 0);
         },
         "out('ran')",
         {"zem: cannot start: $DIRzem.dat is a FIFO, not a regular file"},
         {},
         1},
        {"userdata links to a folder outside",
         [](const std::string& game, const std::string& outside) {
             // The script's "save" would become saves/save.zemff outside, and a file created there
             // would show in the second snapshot.
             linkTo(outside + "saves", game + "userdata");
         },
         userFiles,
         {"zem: $DIRuserdata" + kNotFollowed + kMissing},
         {"false false false false", "'none'", "false"},
         0},
        {"a user file links to a file outside",
         [](const std::string& game, const std::string& outside) {
             fs::create_directory(game + "userdata");
             // The runtime stores the user file "save" as userdata/save.zemff, so this is the name
             // to plant.
             linkTo(outside + "credentials", game + "userdata/save.zemff");
         },
         userFiles,
         {"zem: $DIRuserdata/save.zemff" + kNotFollowed + kMissing},
         {"false false false false", "'none'", "false"},
         0},
        {"a user file is a FIFO",
         [](const std::string& game, const std::string&) {
             fs::create_directory(game + "userdata");
             ASSERT_EQ(mkfifo((game + "userdata/save.zemff").c_str(), 0666), 0);
         },
         userFiles,
         {"zem: $DIRuserdata/save.zemff is a FIFO, not a regular file" + kMissing},
         {"false false false false", "'none'", "false"},
         0},
        {"a user file is a hard link to a file outside",
         [](const std::string& game, const std::string& outside) {
             fs::create_directory(game + "userdata");
             // Unlike zem.ini, a hard-linked user file can be read but not replaced: the write
             // open, the delete and the settings save all answer false, while the read open gets
             // descriptor 0.
             ASSERT_EQ(
                 link((outside + "credentials").c_str(), (game + "userdata/save.zemff").c_str()),
                 0);
         },
         userFiles,
         {"zem: $DIRuserdata/save.zemff has other names (hard links), so the game may read it "
          "but not change it"},
         {"false 0 true false", "'SECRET'", "false"},
         0},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are new for each case, so nothing planted earlier reaches a later run.
        TempDir game;
        TempDir outside;
        outside.write("credentials", kSecret);
        outside.write("saves/victim.zemff", "keep");
        std::string error;
        ASSERT_TRUE(writeArchive(
            game.path() + "zem.dat",
            {{"main.zem", bytesOf(kProbeLua + c.script + "\nfunction onmainloop() end\n"), false}},
            error));
        // Planting comes after the archive is written, because two cases move or remove zem.dat.
        c.plant(game.path(), outside.path());
        if (HasFatalFailure()) return;
        // Taken after planting, since a plant may itself change the outside folder, as when
        // zem.dat is moved there.
        const auto before = snapshot(outside.path());

        const ProgramResult r =
            runProgram("zem", {"--headless", "--frames", "3", "--log", game.path()});
        std::vector<std::string> zemLines;
        for (const std::string& line : r.errLines())
            if (line.rfind("zem: ", 0) == 0) zemLines.push_back(line);
        const Lines results = consoleProbeLines(r.errLines());
        std::vector<std::string> expected;
        for (const std::string& line : c.zemLines) expected.push_back(expand(line, game.path()));
        // The whole lists are compared, so a missing, extra, repeated or reordered zem: line fails
        // the case.
        EXPECT_EQ(zemLines, expected) << r.err;
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(snapshot(outside.path()), before);
    }
}
}  // namespace
