// The tools read their command lines as Unix tools do: options anywhere before a "--",
// every word after it an operand whatever it starts with. Each case is checked by what
// the option does (the archive written, the folder chosen), not only by the exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app/CommandLine.h"
#include "support/Program.h"
#include "support/TestGame.h"
#include "tools/PngFixture.h"
#include "tools/ZempackRun.h"

namespace {
// The current folder changed for a scope, so that operands can start with "-".
class InFolder {
  public:
    explicit InFolder(const std::string& folder) : saved_(open(".", O_RDONLY | O_CLOEXEC)) {
        EXPECT_EQ(chdir(folder.c_str()), 0);
    }
    ~InFolder() {
        EXPECT_EQ(fchdir(saved_), 0);
        close(saved_);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    int saved_;
};

// out.dat in a few words: each entry's name, then its first pixel for an image and
// whether it was compressed otherwise; empty when no archive was written.
std::string summary(const std::string& archive) {
    if (!std::filesystem::exists(archive)) return "";
    std::string text;
    for (const PackedEntry& e : archiveEntries(archive)) {
        text += (text.empty() ? "" : " ") + e.name + ":";
        if (e.name.size() > 4 && e.name.substr(e.name.size() - 4) == ".img") {
            char pixel[8];
            const auto byte = [&](size_t at) { return static_cast<uint8_t>(e.content.at(at)); };
            std::snprintf(pixel, sizeof pixel, "%04x", byte(16) | byte(17) << 8);
            text += pixel;
        } else {
            text += e.compressed ? "lzo" : "plain";
        }
    }
    return text;
}

TEST(OptionsAnywhere, Zempack) {
    TempDir dir;
    PngFixture dot;  // One opaque black pixel: the default key colour.
    dot.width = 1;
    dot.height = 1;
    dot.colourType = PNG_COLOR_TYPE_RGB;
    dot.rows = {0, 0, 0};
    dir.write("dot.png", fromBytes(encodePngFixture(dot)));
    dir.write("zeros.bin", std::string(4000, '\0'));
    dir.write("--store", "x");  // A file named like an option.
    dir.write("game/main.zem", "-- main");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string archive;  // summary() of out.dat afterwards.
    };
    const std::vector<Case> cases = {
        {{"create", "out.dat", "dot.png"}, 0, "dot.img:0000"},
        {{"create", "--keep-opaque", "out.dat", "dot.png"}, 0, "dot.img:0020"},
        {{"--keep-opaque", "create", "out.dat", "dot.png"}, 0, "dot.img:0020"},
        {{"create", "out.dat", "dot.png", "--keep-opaque"}, 0, "dot.img:0020"},
        {{"create", "--key=255,0,255", "--keep-opaque", "out.dat", "dot.png"}, 0, "dot.img:0000"},
        {{"create", "out.dat", "--key", "255,0,255", "dot.png", "--keep-opaque"},
         0,
         "dot.img:0000"},
        {{"create", "out.dat", "zeros.bin"}, 0, "zeros.bin:lzo"},
        {{"create", "out.dat", "zeros.bin", "--store"}, 0, "zeros.bin:plain"},
        {{"create", "out.dat", "--", "--store", "zeros.bin"}, 0, "--store:plain zeros.bin:lzo"},
        {{"create", "--game", "game", "out.dat"}, 0, "main.zem:plain"},
        {{"create", "out.dat", "--game=game", "--store"}, 0, "main.zem:plain"},
        {{"create", "out.dat", "dot.png", "--help"}, 0, ""},
        {{"create", "out.dat", "dot.png", "--bogus"}, 2, ""},
        {{"create", "out.dat", "dot.png", "--key"}, 2, ""},
        {{"create", "out.dat", "--key=1,2", "dot.png"}, 2, ""},
        {{"create", "out.dat", "--store=yes", "dot.png"}, 2, ""},
        {{"create", "--game", "game", "out.dat", "dot.png"}, 2, ""},
        {{"list", "--store", "out.dat"}, 2, ""},
        {{"create", "out.dat", "--", "--bogus"}, 1, ""},  // No file of that name.
    };
    InFolder inDir(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::remove("out.dat");
        const ToolRun run = zempack(c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_EQ(summary("out.dat"), c.archive);
        if (c.code == 2) {
            EXPECT_EQ(run.err.rfind("zempack: ", 0), 0u) << run.err;
        }
    }
    // An archive whose name starts with "-" is listed after "--".
    ASSERT_EQ(zempack({"create", "--", "-odd.dat", "zeros.bin"}).code, 0);
    EXPECT_EQ(zempack({"list", "--", "-odd.dat"}).code, 0);
}

TEST(OptionsAnywhere, Zem) {
    struct Case {
        std::vector<std::string> args;
        bool parses;
        std::string gameDir;
        bool headless;
        unsigned frames;
    };
    const std::vector<Case> cases = {
        {{"game", "--headless", "--frames", "3"}, true, "game", true, 3},
        {{"--headless", "game", "--frames", "3"}, true, "game", true, 3},
        {{"--headless", "--", "--frames"}, true, "--frames", true, 0},
        {{"--", "-game"}, true, "-game", false, 0},
        {{
             "--",
             "--",
         },
         true,
         "--",
         false,
         0},
        {{"game", "--", "--headless"}, false, "", false, 0},
        {{"-game"}, false, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        CommandLine cl;
        std::string error;
        ASSERT_EQ(parseCommandLine(c.args, cl, error), c.parses) << error;
        if (!c.parses) continue;
        EXPECT_EQ(cl.gameDir, c.gameDir);
        EXPECT_EQ(cl.headless, c.headless);
        EXPECT_EQ(cl.frames, c.frames);
    }
}

TEST(OptionsAnywhere, Zemdoc) {
    TempDir dir;
    const std::string out = dir.path() + "api.md";
    struct Case {
        std::vector<std::string> args;
        int code;
        bool writes;
    };
    const std::vector<Case> cases = {
        {{out}, 0, true},
        {{"--", out}, 0, true},
        {{out, "--version"}, 0, false},
        {{out, "-h"}, 0, false},
        {{out, "--bogus"}, 2, false},
        {{"--", out, "--version"}, 2, false},  // Two OUT.md files.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::filesystem::remove(out);
        const ProgramResult run = runProgram("zemdoc", c.args);
        EXPECT_EQ(run.exitCode, c.code) << run.err;
        EXPECT_EQ(dir.exists("api.md"), c.writes);
        if (c.code == 0 && !c.writes) {
            EXPECT_NE(run.out, "");
        }
    }
}
}  // namespace
