// zemexport over a small players folder of stand-ins: which downloads it makes and
// refuses, their names, what each holds (the game packed by the one game rule, the
// launcher that really passes its arguments on, the page named after the game), and a
// game folder treated as hostile input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "storage/DataFolder.h"
#include "support/TestGame.h"
#include "tools/DownloadReader.h"
#include "tools/ZempackRun.h"
#include "zemexport/DownloadArchive.h"
#include "zemexport/ExportCommand.h"
#include "zemexport/GameForExport.h"
#include "zempack/ArchiveWriter.h"
#include "zempack/PackInputs.h"

namespace {
namespace fs = std::filesystem;

struct ExportRun {
    int code;
    std::string out;
    std::string err;
};

// A players folder: a Linux player whose "runtime" prints what it was started with,
// and a web page; no Windows player.
class Players {
  public:
    Players() {
        dir_.write(
            "linux-x86_64/lib/zem",
            "#!/bin/sh\necho \"lib=$LD_LIBRARY_PATH\"\nfor a in \"$@\"; do echo \"[$a]\"; done\n");
        chmod((dir_.path() + "/linux-x86_64/lib/zem").c_str(), 0755);
        dir_.write("linux-x86_64/lib/libstandin.so.1", "library");
        dir_.write("linux-x86_64/licenses/libstandin1.copyright", "licence");
        dir_.write("linux-x86_64/icon.png", "icon");
        dir_.write("web/index.html", "<head><meta name=\"zem-game\" content=\"\"></head>\n");
        dir_.write("web/zem-page.js", "page");
        dir_.write("web/zem.js", "js");
        dir_.write("web/zem.wasm", "wasm");
    }
    const std::string& path() const { return dir_.path(); }
    void remove(const std::string& relative) const { fs::remove_all(dir_.path() + "/" + relative); }

  private:
    TempDir dir_;
};

ExportRun zemexport(const Players& players, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = runZemexport(args, players.path(), out, err);
    return {code, out.str(), err.str()};
}

std::map<std::string, ReadEntry> byPath(const std::vector<ReadEntry>& entries) {
    std::map<std::string, ReadEntry> map;
    for (const ReadEntry& e : entries) map[e.path] = e;
    return map;
}

std::vector<std::string> pathsOf(const std::vector<ReadEntry>& entries) {
    std::vector<std::string> paths;
    for (const ReadEntry& e : entries) paths.push_back(e.path);
    return paths;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A source folder with a title, a note the game rule leaves out and an old pack.
void writeSources(const TempDir& game) {
    game.write("main.zem", "print('hi')\n");
    game.write("data/level.txt", "1\n");
    game.write("notes.md", "not packed");
    game.write("zem.dat", "an old pack the sources replace");
    game.write("zem.ini", "[startup]\ntitle=My Game!\nfps=30\n");
}
}  // namespace

TEST(Zemexport, LinuxDownloadHoldsThePlayerThePackedGameAndALauncher) {
    Players players;
    TempDir game, out;
    writeSources(game);
    const ExportRun run = zemexport(players, {game.path(), "--linux", "-o", out.path()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(filesIn(out.path()), std::vector<std::string>{"My-Game-linux-x86_64.tar.gz"});
    const std::string archive = out.read("My-Game-linux-x86_64.tar.gz");
    const std::vector<ReadEntry> entries = readTarGz(archive);
    EXPECT_EQ(
        pathsOf(entries),
        (std::vector<std::string>{
            "My-Game/", "My-Game/My-Game", "My-Game/My-Game.desktop", "My-Game/icon.png",
            "My-Game/lib/", "My-Game/lib/libstandin.so.1", "My-Game/lib/zem", "My-Game/licenses/",
            "My-Game/licenses/libstandin1.copyright", "My-Game/zem.dat", "My-Game/zem.ini"}));
    auto files = byPath(entries);
    EXPECT_EQ(files["My-Game/My-Game"].mode, 0755u);
    EXPECT_EQ(files["My-Game/lib/zem"].mode, 0755u);
    EXPECT_EQ(files["My-Game/lib/libstandin.so.1"].mode, 0644u);
    EXPECT_EQ(files["My-Game/zem.ini"].bytes, game.read("zem.ini"));
    EXPECT_NE(files["My-Game/My-Game.desktop"].bytes.find("\nName=My Game!\n"), std::string::npos);

    // The game is packed exactly as `zempack create --game` packs it.
    std::vector<ArchiveInput> inputs;
    std::vector<uint8_t> packed;
    std::string error;
    ASSERT_TRUE(collectGameEntries(game.path(), PackOptions{}, inputs, error));
    ASSERT_TRUE(buildArchive(inputs, packed, error));
    EXPECT_EQ(files["My-Game/zem.dat"].bytes, fromBytes(packed));

    // The same game gives the same bytes.
    TempDir again;
    ASSERT_EQ(zemexport(players, {"--linux", game.path(), "--output=" + again.path()}).code, 0);
    EXPECT_EQ(again.read("My-Game-linux-x86_64.tar.gz"), archive);
}

namespace {
// Writes the entries below `folder` with their modes.
void unpack(const std::vector<ReadEntry>& entries, const std::string& folder) {
    for (const ReadEntry& e : entries) {
        const std::string path = folder + "/" + e.path;
        if (e.path.back() == '/') {
            fs::create_directories(path);
        } else {
            std::ofstream(path, std::ios::binary) << e.bytes;
            chmod(path.c_str(), e.mode);
        }
    }
}

std::string output(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    char buffer[256];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
    return text;
}
}  // namespace

TEST(Zemexport, LauncherStartsTheRuntimeOnItsFolderWithEveryArgument) {
    Players players;
    TempDir game, out, unpacked, elsewhere;
    game.write("zem.dat", "packed");
    ASSERT_EQ(zemexport(players, {game.path(), "--linux", "-o", out.path()}).code, 0);
    const std::string name = gameFolderName(game.path());
    unpack(readTarGz(out.read(name + "-linux-x86_64.tar.gz")), unpacked.path());
    // Started through a link from another folder, as from a menu or a PATH entry.
    const std::string folder = fs::canonical(unpacked.path() + "/" + name).string();
    fs::create_symlink(folder + "/" + name, elsewhere.path() + "/play");
    const std::string text = output("cd / && LD_LIBRARY_PATH=/before '" + elsewhere.path() +
                                    "/play' --headless 'two words' -- '-x'");
    EXPECT_EQ(text, "lib=" + folder + "/lib:/before\n[" + folder +
                        "]\n[--headless]\n[two words]\n[--]\n[-x]\n");
}

TEST(Zemexport, WebDownloadIsThePageNamedAfterTheFolderWithTheGame) {
    Players players;
    TempDir parent, out;
    const std::string folder = parent.path() + "/a&\"<b>";
    parent.write("a&\"<b>/zem.dat", "packed");
    const ExportRun run = zemexport(players, {"--web", folder, "-o", out.path()});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(filesIn(out.path()), std::vector<std::string>{"a-b-web.zip"});
    const std::vector<ReadEntry> entries = readZip(out.read("a-b-web.zip"));
    EXPECT_EQ(pathsOf(entries), (std::vector<std::string>{"index.html", "zem-page.js", "zem.dat",
                                                          "zem.js", "zem.wasm"}));
    auto files = byPath(entries);
    EXPECT_EQ(files["index.html"].bytes,
              "<head><meta name=\"zem-game\" content=\"a&amp;&quot;&lt;b&gt;\"></head>\n");
    EXPECT_EQ(files["zem.dat"].bytes, "packed");
    EXPECT_EQ(files["zem.wasm"].mode, 0644u);
}

// Which downloads a command line makes, and what it says.
TEST(Zemexport, CommandLines) {
    Players players;
    TempDir game;
    game.write("zem.dat", "packed");
    const std::string name = gameFolderName(game.path());
    const std::string tarGz = name + "-linux-x86_64.tar.gz", web = name + "-web.zip";
    struct Case {
        std::vector<std::string> args;  // "OUT" stands for the output folder.
        int code;
        std::vector<std::string> written;
        std::string errHas;
    };
    const Case cases[] = {
        // None named: every download there is a player for, the rest skipped with a note.
        {{game.path(), "-o", "OUT"}, 0, {tarGz, web}, "skipped the Windows download"},
        {{"-o", "OUT", "--web", game.path()}, 0, {web}, ""},
        {{game.path(), "--linux", "--web", "-o=OUT"}, 0, {tarGz, web}, ""},
        // Named but missing: one line naming it, nothing written.
        {{game.path(), "--windows", "--linux", "-o", "OUT"}, 2, {}, "no Windows player in"},
        {{game.path(), "-o", "OUT", "--", "--linux"}, 2, {}, "usage:"},
        {{game.path(), "--linx", "-o", "OUT"}, 2, {}, "unknown option --linx"},
        {{game.path(), "--web=yes", "-o", "OUT"}, 2, {}, "unknown option --web=yes"},
        {{game.path(), "-o", "OUT", "-o", "OUT"}, 2, {}, "only one output folder"},
        {{game.path(), "-o"}, 2, {}, "-o needs a folder"},
        {{"-o", "OUT"}, 2, {}, "usage:"},
        {{game.path() + "/missing", "-o", "OUT"}, 1, {}, "zemexport: the game folder"},
    };
    for (const Case& c : cases) {
        TempDir out;
        std::vector<std::string> args = c.args;
        std::string shown;
        for (std::string& a : args) {
            if (a == "OUT") a = out.path();
            if (a == "-o=OUT") a = "-o=" + out.path();
            shown += a + " ";
        }
        SCOPED_TRACE(shown);
        const ExportRun run = zemexport(players, args);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_EQ(filesIn(out.path()), c.written);
        EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
    }
    // The player's own folder named explicitly but missing is refused the same way.
    players.remove("web");
    TempDir out;
    const ExportRun run = zemexport(players, {game.path(), "--web", "-o", out.path()});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err,
              "zemexport: no web player in " + players.path() + " (scripts/players builds it)\n");
    EXPECT_EQ(zemexport(players, {game.path(), "--linux", "--help"}).code, 0);
    EXPECT_EQ(zemexport(players, {"--version"}).out.rfind("ZEM ", 0), 0u);
    players.remove("linux-x86_64");
    EXPECT_EQ(zemexport(players, {game.path(), "-o", out.path()}).code, 1);
    EXPECT_TRUE(filesIn(out.path()).empty());
}

// A game folder is hostile input: a link standing for zem.dat is never read, a linked
// zem.ini is left out with a warning, and a folder with no game is refused.
TEST(Zemexport, GameFolderIsReadWithoutFollowingLinks) {
    Players players;
    TempDir game, secret, out;
    secret.write("zem.dat", "not the game's");
    secret.write("zem.ini", "[startup]\ntitle=Secret\n");
    fs::create_symlink(secret.path() + "/zem.dat", game.path() + "/zem.dat");
    ExportRun run = zemexport(players, {game.path(), "--web", "-o", out.path()});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("zem.dat is a symbolic link"), std::string::npos) << run.err;
    EXPECT_TRUE(filesIn(out.path()).empty());

    fs::remove(game.path() + "/zem.dat");
    game.write("zem.dat", "packed");
    fs::create_symlink(secret.path() + "/zem.ini", game.path() + "/zem.ini");
    run = zemexport(players, {game.path(), "--web", "-o", out.path()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("warning: " + game.path() + "zem.ini is a symbolic link"),
              std::string::npos)
        << run.err;
    const std::string name = gameFolderName(game.path());
    EXPECT_EQ(byPath(readZip(out.read(name + "-web.zip"))).count("zem.ini"), 0u);

    TempDir empty;
    empty.write("readme.txt", "no game");
    run = zemexport(players, {empty.path(), "-o", out.path()});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("holds neither zem.dat nor main.zem"), std::string::npos);
}

TEST(Zemexport, DownloadNames) {
    const struct {
        const char* title;
        const char* folder;
        const char* name;
    } cases[] = {
        {"My Game!", "folder", "My-Game"},
        {"", "demo", "demo"},
        {"../../etc/passwd", "folder", "etc-passwd"},
        {"...", "folder", "folder"},
        {" \t/", "", "game"},
        {"Caf\xc3\xa9 Quest", "folder", "Caf-Quest"},
        {"v1.0_final-", "folder", "v1.0_final"},
        {"-rf", "folder", "rf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / " + c.folder);
        EXPECT_EQ(downloadName(c.title, c.folder), c.name);
    }
    EXPECT_EQ(downloadName(std::string(100, 'x'), "folder"), std::string(64, 'x'));
}

// Paths past the 100 bytes of a tar name field go into its prefix; one that cannot be
// split there is refused rather than cut.
TEST(Zemexport, TarPathsSplitOrRefused) {
    const std::string folder = std::string(60, 'f') + "/" + std::string(60, 'g');
    const std::vector<DownloadEntry> entries = {{folder + "/", "", false},
                                                {folder + "/file", "bytes", true}};
    std::string archive, error;
    ASSERT_TRUE(buildTarGz(entries, archive, error)) << error;
    const std::vector<ReadEntry> read = readTarGz(archive);
    ASSERT_EQ(pathsOf(read), (std::vector<std::string>{folder + "/", folder + "/file"}));
    EXPECT_EQ(read[1].bytes, "bytes");
    EXPECT_EQ(read[1].mode, 0755u);
    EXPECT_FALSE(buildTarGz({{std::string(200, 'x'), "", false}}, archive, error));
    EXPECT_NE(error.find("too long"), std::string::npos);
}

// Downloads written inside a source folder would be packed into the game by the next
// export: said, and still written.
TEST(Zemexport, DownloadsInsideTheSourceFolderAreWarnedOf) {
    Players players;
    TempDir game;
    writeSources(game);
    for (const std::string& out : {game.path(), game.path() + "out", game.path() + "/out/../"}) {
        SCOPED_TRACE(out);
        const ExportRun run = zemexport(players, {game.path(), "--web", "-o", out});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.err.find("warning: the downloads go inside the game's source folder"),
                  std::string::npos)
            << run.err;
    }
    TempDir beside;
    const ExportRun run = zemexport(players, {game.path(), "--web", "-o", beside.path()});
    EXPECT_EQ(run.err, "");
}

// The Windows download, once its player is there: the folder with the runtime named
// after the game, its libraries and the game.
TEST(Zemexport, WindowsDownloadRenamesTheRuntimeAfterTheGame) {
    Players players;
    TempDir game, out;
    const std::string windows = players.path() + "/windows-x86_64/";
    fs::create_directories(windows + "licenses");
    std::ofstream(windows + "zem.exe") << "exe";
    std::ofstream(windows + "SDL2.dll") << "dll";
    std::ofstream(windows + "licenses/libsdl2.copyright") << "licence";
    writeSources(game);
    const ExportRun run = zemexport(players, {game.path(), "--windows", "-o", out.path()});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<ReadEntry> entries = readZip(out.read("My-Game-windows-x86_64.zip"));
    EXPECT_EQ(pathsOf(entries),
              (std::vector<std::string>{"My-Game/", "My-Game/My-Game.exe", "My-Game/SDL2.dll",
                                        "My-Game/licenses/", "My-Game/licenses/libsdl2.copyright",
                                        "My-Game/zem.dat", "My-Game/zem.ini"}));
    EXPECT_EQ(byPath(entries)["My-Game/My-Game.exe"].bytes, "exe");
}
