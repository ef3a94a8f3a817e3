// The data folder: the game folder while it can be written, else the player's own
// folder under $XDG_DATA_HOME (or ~/.local/share), where zem.ini is seeded from the
// game's copy and userdata/ is made on first use.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "common/DataFolder.h"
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

TEST(DataFolder, FallbackFolderIsNamedAfterTheGame) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"/x/data", "/x/data/zem/demo/"},
        {"relative/data", "/h/.local/share/zem/demo/"},  // Relative values are ignored.
        {"", "/h/.local/share/zem/demo/"},
        {std::nullopt, "/h/.local/share/zem/demo/"},
    };
    ScopedEnv home("HOME", "/h");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(fallbackDataDirectory("/usr/share/zem/demo/"), c.expected);
        EXPECT_EQ(fallbackDataDirectory("/usr/share/zem/demo"), c.expected);
    }
}

TEST(DataFolder, WritableGameFolderIsTheDataFolder) {
    GameFolder game;
    EXPECT_EQ(dataDirectory(), game.dir().path());
    EXPECT_EQ(settingsFilePath("zem.ini"), game.dir().path() + "zem.ini");
}

TEST(DataFolder, UnwritableGameFolderWritesToThePlayersFolder) {
    // The game folder is made read-only; root writes anywhere, so as root the runtime
    // runs as nobody instead.
    const bool root = geteuid() == 0;
    if (root && access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs setpriv as root";
    TestGame game;
    game.setMain("local f = openfile('save', 'w') writefile(f, 'progress') closefile(f) quit()");
    game.setIni("[startup]\nfps=30\n");
    game.run(1);  // Packs zem.dat (and writes zem.ini and userdata/save in place).
    TempDir data;
    TempDir out;
    const std::string folder = game.dir().path();
    std::filesystem::remove_all(folder + "userdata");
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

    const std::string name = std::filesystem::path(folder).parent_path().filename().string();
    const std::string mine = "zem/" + name + "/";
    EXPECT_EQ(data.read(mine + "userdata/save.zemff"), "progress");
    EXPECT_NE(data.read(mine + "zem.ini").find("fps=30"), std::string::npos);
    EXPECT_FALSE(game.dir().exists("userdata"));
}
}  // namespace
