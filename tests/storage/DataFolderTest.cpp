// The data folder: the game folder while it can be written, else the player's own
// folder under $XDG_DATA_HOME (or ~/.local/share), named after the game's title or its
// folder and path, where zem.ini is seeded from the game's copy (and is the one the game
// reads and writes) and userdata/ is made on first use.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "storage/DataFolder.h"
#include "support/ChildProcess.h"
#include "support/GameFolder.h"

namespace {
// Sets an environment variable (or unsets it for nullopt) for the scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// The name of the folder after "zem/", without its trailing '/'.
std::string ownName(const std::string& directory) {
    const size_t at = directory.find("/zem/");
    return at == std::string::npos ? directory
                                   : directory.substr(at + 5, directory.size() - at - 6);
}

TEST(DataFolder, FallbackFolderLiesInTheDataHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"/x/data", "/x/data/zem/"},
        {"relative/data", "/h/.local/share/zem/"},  // Relative values are ignored.
        {"", "/h/.local/share/zem/"},
        {std::nullopt, "/h/.local/share/zem/"},
    };
    ScopedEnv home("HOME", "/h");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        const std::string folder = fallbackDataDirectory("/usr/share/zem/demo/", "");
        EXPECT_EQ(folder.rfind(c.expected + "demo-", 0), 0u) << folder;
        EXPECT_EQ(folder, fallbackDataDirectory("/usr/share/zem/demo", ""));
        EXPECT_EQ(fallbackDataDirectory("/usr/share/zem/demo", "Demo"), c.expected + "Demo/");
    }
}

// Two games in folders of one name keep their saves apart; a title names the folder
// (made safe for a folder name); a folder named after the game folder alone, where
// earlier versions kept saves, stays in use unless the game's own folder exists.
TEST(DataFolder, FallbackFolderNames) {
    TempDir data;
    ScopedEnv xdg("XDG_DATA_HOME", data.path());
    const std::string one = fallbackDataDirectory("/games/a/space", "");
    const std::string other = fallbackDataDirectory("/games/b/space", "");
    EXPECT_NE(one, other);
    EXPECT_EQ(ownName(one).size(), std::string("space-12345678").size()) << one;

    const std::string cut = std::string(63, 'x') + "\xc3\xa9" + "tail";  // é across byte 64.
    const struct {
        const char* title;
        std::string folder;  // Empty: the folder name and hash.
    } titles[] = {
        {"Space Trader", "Space Trader"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"tab\there\\there", "tab_here_there"},
        {"  .hidden  ", "hidden"},
        {"..", ""},
        {"   ", ""},
        {cut.c_str(), std::string(63, 'x')},
    };
    for (const auto& t : titles) {
        SCOPED_TRACE(t.title);
        const std::string folder = fallbackDataDirectory("/games/a/space", t.title);
        EXPECT_EQ(ownName(folder), t.folder.empty() ? ownName(one) : t.folder);
    }

    // Saves where earlier versions made them: that folder is kept...
    std::filesystem::create_directories(data.path() + "zem/space");
    EXPECT_EQ(fallbackDataDirectory("/games/a/space", ""), data.path() + "zem/space/");
    EXPECT_EQ(fallbackDataDirectory("/games/a/space", "Space"), data.path() + "zem/space/");
    // ...until the game's own exists.
    std::filesystem::create_directories(one);
    EXPECT_EQ(fallbackDataDirectory("/games/a/space", ""), one);
}

TEST(DataFolder, WritableGameFolderIsTheDataFolder) {
    GameFolder game;
    EXPECT_EQ(dataDirectory(), game.dir().path());
    EXPECT_EQ(settingsLocation().path, game.dir().path() + "zem.ini");
}

TEST(DataFolder, UnwritableGameFolderWritesToThePlayersFolder) {
    // The game folder is made read-only; root writes anywhere, so as root the runtime
    // runs as nobody instead.
    const bool root = geteuid() == 0;
    if (root && access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs setpriv as root";
    TempDir game;
    std::string error;
    ASSERT_TRUE(writeArchive(game.path() + "zem.dat",
                             {ArchiveInput{"main.zem", bytesOf(R"lua(
        local f = openfile('save', 'w') writefile(f, 'progress') closefile(f)
        openconfig('zem.ini')
        writeconfignumber('startup', 'seen', readconfignumber('startup', 'fps'))
        local written = closeconfig()
        f = openfile('written', 'w') writefile(f, tostring(written)) closefile(f)
        quit()
    )lua"),
                                           false}},
                             error))
        << error;
    game.write("zem.ini", "[startup]\nfps=30\n");
    TempDir data;
    TempDir out;
    const std::string folder = game.path();
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    ASSERT_EQ(chmod(data.path().c_str(), 0777), 0);
    ASSERT_EQ(chmod(out.path().c_str(), 0777), 0);

    std::vector<std::string> args = {ZEM_BINARY_DIR "/zem", "--headless", "--frames", "5", folder};
    if (root)
        args.insert(args.begin(),
                    {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    ChildProcess zem(args, out.path() + "stderr.txt", {"XDG_DATA_HOME=" + data.path()});
    EXPECT_EQ(zem.exitCode(), 0) << out.read("stderr.txt");
    chmod(folder.c_str(), 0700);

    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(data.path() + "zem"))
        made.push_back(entry.path().filename().string());
    ASSERT_EQ(made.size(), 1u);
    const std::string name = std::filesystem::path(folder).parent_path().filename().string();
    EXPECT_EQ(made[0].rfind(name + "-", 0), 0u) << made[0];
    const std::string mine = "zem/" + made[0] + "/";
    EXPECT_EQ(data.read(mine + "userdata/save.zemff"), "progress");
    // The game's openconfig("zem.ini") read and wrote the player's copy.
    EXPECT_EQ(data.read(mine + "userdata/written.zemff"), "true");
    EXPECT_EQ(data.read(mine + "zem.ini"), "[startup]\nseen=30\nfps=30\n\n");
    EXPECT_EQ(game.read("zem.ini"), "[startup]\nfps=30\n");
    EXPECT_FALSE(game.exists("userdata"));
}
}  // namespace
