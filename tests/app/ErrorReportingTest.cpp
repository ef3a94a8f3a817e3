// What a person running a game is told when something goes wrong, through the real
// executables: one line on stderr per distinct failure, repeats counted once at the end,
// the right exit code; a readable --log; --help and --version.
#include <gtest/gtest.h>

#include "support/Program.h"
#include "support/TestGame.h"

namespace {
// A game folder: the files as given, and zem.dat packed from the entries when there are any.
struct GameSetup {
    std::vector<std::pair<std::string, std::string>> entries;
    // Written after the archive, so a case that wants a damaged or empty zem.dat leaves `entries`
    // empty and gives the raw bytes here under that name.
    std::vector<std::pair<std::string, std::string>> files;
};

// Must stay void, because ASSERT_TRUE returns from the function it stands in. When packing fails,
// the loose files are not written either.
void lay(const TempDir& dir, const GameSetup& setup) {
    std::vector<ArchiveInput> inputs;
    for (const auto& [name, text] : setup.entries) inputs.push_back({name, bytesOf(text), false});
    std::string error;
    // With no entries no archive is made at all, which the "empty folder" cases rely on: an
    // archive with nothing in it would be a different failure.
    if (!inputs.empty()) {
        ASSERT_TRUE(writeArchive(dir.path() + "zem.dat", inputs, error)) << error;
    }
    for (const auto& [name, bytes] : setup.files) dir.write(name, bytes);
}

// `$DIR` in an expected line stands for the game folder (with its trailing '/').
std::string expand(std::string line, const std::string& dir) {
    // The search starts again from the front after each replacement, so `dir` must not itself
    // contain "$DIR" or the loop would not end. With the folder "/tmp/a/", "$DIRzem.dat is empty"
    // becomes "/tmp/a/zem.dat is empty"; the slash comes from the folder, so the expected lines
    // add none.
    for (size_t at = line.find("$DIR"); at != std::string::npos; at = line.find("$DIR"))
        line.replace(at, 4, dir);
    return line;
}

// Compared with stderr line by line, so spacing and order count: a change to the program's usage
// text must be made here too.
const std::vector<std::string> kUsageLines = {
    "usage: zem [--headless] [--frames N] [--events FILE] [--log[=trace]]",
    "           [--screenshot FILE.png] [--audio-out FILE.wav] [--record FILE]",
    "           [--watch SRC_DIR] [--scale N] [--fullscreen]",
    "           [--present software|gpu] [--vsync]",
    "           [--screenshot-key printscreen|f12] [--no-overlay] [--unsafe-lua]",
    "           [--no-network] [--warn] [--frame-timeout SECONDS] [--memory MIB]",
    "           [GAME_DIR]",
    "       zem --help | --version",
};

// Takes the lines by value and appends to that copy, which puts the error first and the usage
// after it, the order expected on stderr.
std::vector<std::string> withUsage(std::vector<std::string> lines) {
    lines.insert(lines.end(), kUsageLines.begin(), kUsageLines.end());
    return lines;
}

// Runs the real program once per row of the table and compares the whole of stderr, the exit code
// and stdout. A new kind of failure needs just a new row.
TEST(ErrorReporting, EachFailureSaysWhatWentWrongOnceWithItsExitCode) {
    // Rows fill these fields by position, so a new field in the middle would shift the values of
    // every row.
    struct Case {
        const char* name;
        GameSetup setup;
        std::vector<std::string> args;  // Before the game folder.
        // The complete stderr in order, not a selection. A repeat count is a line of its own at
        // the end; in the row with two different key errors it also quotes the message, to tell
        // which one was repeated.
        std::vector<std::string> stderrLines;
        // In these rows, 1 means the game could not start or its main chunk failed, 2 a bad option
        // or events file, and 255 a screen size out of range. Errors in callbacks, includes and
        // assets leave it at 0, since the game goes on running.
        int exitCode;
    };
    const std::string loop = "function onmainloop()\n  error('boom')\nend\n";
    const Case cases[] = {
        {"syntax error",
         {{{"main.zem", "x = (1\nend\n"}}, {}},
         {"--frames", "3"},
         {"zem: main.zem:2: ')' expected (to close '(' at line 1) near 'end'"},
         1},
        {"error as the main chunk runs",
         {{{"main.zem", "function onmainloop() end\nlocal t = nil\nprint(t.x)\n"}}, {}},
         {"--frames", "3"},
         {"zem: main.zem:3: attempt to index local 't' (a nil value)"},
         1},
        {"callback error repeated over frames",
         {{{"main.zem", loop}}, {}},
         {"--frames", "600"},
         {"zem: main.zem:2: boom", "zem: that error happened 598 more times"},
         0},
        {"input callback error",
         {{{"main.zem",
            "function onmainloop() end\nfunction onbuttondown(k) error('key ' .. k) end\n"}},
          {{"events.txt", "3 keydown 13\n4 keydown 13\n5 keydown 32\n"}}},
         {"--frames", "6", "--events", "$DIRevents.txt"},
         {"zem: main.zem:2: key 13", "zem: main.zem:2: key 32",
          "zem: that error happened 1 more time: main.zem:2: key 13"},
         0},
        {"error in onquit",
         {{{"main.zem", "function onmainloop() end\nfunction onquit() error('bye') end\n"}}, {}},
         {"--frames", "3"},
         {"zem: main.zem:2: bye"},
         0},
        {"error in an included script",
         {{{"main.zem", "include('levels/one')\nfunction onmainloop() end\n"},
           {"levels/one.zem", "local x = 1\nx()\n"}},
          {}},
         {"--frames", "3"},
         {"zem: levels/one.zem:2: attempt to call local 'x' (a number value)"},
         0},
        {"missing include",
         {{{"main.zem", "include('nothere')\nfunction onmainloop() end\n"}}, {}},
         {"--frames", "3"},
         {"zem: cannot include nothere.zem: zem.dat has no such entry"},
         0},
        {"missing asset",
         {{{"main.zem", "function onmainloop() loadimage('hero') end\n"}}, {}},
         {"--frames", "5"},
         {"zem: cannot load image 0 from hero.img: zem.dat has no such entry",
          "zem: that error happened 3 more times"},
         0},
        {"missing font and text",
         {{{"main.zem", "loadfont('big.ttf')\nopenres('story.txt')\nfunction onmainloop() end\n"}},
          {}},
         {"--frames", "3"},
         {"zem: cannot load font 0 from big.ttf: not in zem.dat, or not a TrueType font",
          "zem: cannot open resource story.txt: zem.dat has no such entry"},
         0},
        {"terminal controls in an error text",
         {{{"main.zem", "function onmainloop() end\nerror('\\27]0;title\\7\\27[2J')\n"}}, {}},
         {"--frames", "3"},
         {"zem: main.zem:2: \\033]0;title\\x07\\033[2J"},
         1},
        {"binary junk in main.zem",
         {{{"main.zem", "x = 1\n\xff\xfe\n"}}, {}},
         {"--frames", "3"},
         {"zem: main.zem:2: unexpected symbol near '\\xff'"},
         1},
        {"no onmainloop",
         {{{"main.zem", "x = 1\n"}}, {}},
         {"--frames", "3"},
         {"zem: main.zem defines no function onmainloop, so nothing runs each frame"},
         0},
        {"empty folder",
         {{}, {}},
         {"--frames", "3"},
         {"zem: cannot start: there is no zem.dat in $DIR"},
         1},
        // Without a frame limit a game that cannot start ends the run all the same.
        {"empty folder, no frame limit",
         {{}, {}},
         {},
         {"zem: cannot start: there is no zem.dat in $DIR"},
         1},
        {"syntax error, no frame limit",
         {{{"main.zem", "x = (1\nend\n"}}, {}},
         {},
         {"zem: main.zem:2: ')' expected (to close '(' at line 1) near 'end'"},
         1},
        {"error as the main chunk runs, no frame limit",
         {{{"main.zem", "error('no')\n"}}, {}},
         {},
         {"zem: main.zem:1: no"},
         1},
        {"empty zem.dat",
         {{}, {{"zem.dat", ""}}},
         {"--frames", "3"},
         {"zem: cannot start: $DIRzem.dat is empty"},
         1},
        {"garbage zem.dat",
         {{}, {{"zem.dat", "this is not an archive at all"}}},
         {"--frames", "3"},
         {"zem: cannot start: $DIRzem.dat is not a game archive (damaged, or not packed by "
          "zempack)"},
         1},
        {"main.zem that does not expand",
         {{}, {{"zem.dat", archiveWithDamagedMain()}}},
         {"--frames", "3"},
         {"zem: main.zem in zem.dat is damaged (it does not expand)"},
         1},
        {"archive without main.zem",
         {{{"other.zem", "x = 1"}}, {}},
         {"--frames", "3"},
         {"zem: cannot start: $DIRzem.dat holds no readable main.zem"},
         1},
        {"screen too narrow",
         {{{"main.zem", loop}}, {{"zem.ini", "[startup]\nwindowswidth=0\n"}}},
         {"--frames", "3"},
         {"zem: zem.ini [startup] windowswidth=0: the screen must be 1 to 4096 pixels wide"},
         255},
        {"screen width negative",
         {{{"main.zem", loop}}, {{"zem.ini", "[startup]\nwindowswidth=-5\n"}}},
         {"--frames", "3"},
         {"zem: zem.ini [startup] windowswidth=-5: the screen must be 1 to 4096 pixels wide"},
         255},
        {"screen too high",
         {{{"main.zem", loop}}, {{"zem.ini", "[startup]\nwindowsheight=100000\n"}}},
         {"--frames", "3"},
         {"zem: zem.ini [startup] windowsheight=100000: the screen must be 1 to 4096 pixels high"},
         255},
        {"setting that is not a number",
         {{{"main.zem", "function onmainloop() end"}}, {{"zem.ini", "[startup]\nfps=sixty\n"}}},
         {"--frames", "3"},
         {"zem: zem.ini [startup] fps=sixty: not a number; the default 60 is used"},
         0},
        {"sound output that cannot open",
         {{{"main.zem", "function onmainloop() end"}}, {{"zem.ini", "[sound]\nbps=12\n"}}},
         {"--frames", "3"},
         {"zem: no sound: the output does not open with zem.ini [sound] frequency=44100 bps=12 "
          "stereo=1 maxsfxchannels=16 maxmodchannels=2"},
         0},
        {"bad events word",
         {{{"main.zem", loop}}, {{"events.txt", "1 keydown 13\n\n3 tap 1 2\n"}}},
         {"--frames", "3", "--events", "$DIRevents.txt"},
         {"zem: $DIRevents.txt line 3: unknown event kind \"tap\""},
         2},
        {"unknown option", {{}, {}}, {"--bogus"}, withUsage({"zem: unknown option --bogus"}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so that no zem.dat or zem.ini from an earlier one can change
        // the result.
        TempDir dir;
        lay(dir, c.setup);
        std::vector<std::string> args = {"--headless"};
        // The options come before the folder on the command line. They are expanded as well,
        // because --events names a file inside the temporary folder.
        for (const std::string& a : c.args) args.push_back(expand(a, dir.path()));
        args.push_back(dir.path());
        const ProgramResult r = runProgram("zem", args);
        std::vector<std::string> expected;
        for (const std::string& line : c.stderrLines) expected.push_back(expand(line, dir.path()));
        // Comparing whole vectors also fails on an extra line, so a message told twice or an
        // unexpected warning is caught here.
        EXPECT_EQ(r.errLines(), expected) << r.err;
        EXPECT_EQ(r.exitCode, c.exitCode);
        // Holds for the unknown option row too: usage printed because of a mistake goes to stderr,
        // while usage asked for with --help goes to stdout.
        EXPECT_EQ(r.out, "");
    }
}

TEST(ErrorReporting, HelpAndVersionForEveryTool) {
    for (const char* tool : {"zem", "zempack", "zemdoc"}) {
        SCOPED_TRACE(tool);
        for (const char* option : {"--help", "-h"}) {
            const ProgramResult help = runProgram(tool, {option});
            EXPECT_EQ(help.exitCode, 0);
            // `rfind(text, 0) == 0` asks whether the output starts with the text, since a search
            // from position 0 can match nowhere else. The space after the tool name matters:
            // without it "usage: zem" would also accept the usage of zempack.
            EXPECT_EQ(help.out.rfind(std::string("usage: ") + tool + " ", 0), 0u) << help.out;
            EXPECT_EQ(help.err, "");
        }
        const ProgramResult version = runProgram(tool, {"--version"});
        EXPECT_EQ(version.exitCode, 0);
        // The first line is the same for the three tools and the second starts with the tool's own
        // name. What lies between that name and " build)" is left open.
        EXPECT_EQ(version.out.rfind("ZEM 0.240\n" + std::string(tool) + " ", 0), 0u) << version.out;
        EXPECT_NE(version.out.find(" build)\n"), std::string::npos) << version.out;
        EXPECT_EQ(version.err, "");

        const ProgramResult bad = runProgram(tool, {"--bogus"});
        EXPECT_EQ(bad.exitCode, 2);
        // The usage must follow directly on the error line, so the prefix spans the line break
        // between them.
        EXPECT_EQ(bad.err.rfind(std::string(tool) + ": unknown option --bogus\nusage: " + tool, 0),
                  0u)
            << bad.err;
        EXPECT_EQ(bad.out, "");
    }
    // The reference tool writes no file named after an option.
    EXPECT_EQ(runProgram("zemdoc", {"-x"}).exitCode, 2);
}

// Leaves out --headless on purpose: the check for a display is made only when a real window is
// wanted.
TEST(ErrorReporting, NoDisplayStopsAtOnceUnlessADriverIsAskedFor) {
    TempDir dir;
    lay(dir, {{{"main.zem", "function onmainloop() end\n"}}, {}});
    const std::vector<std::pair<std::string, const char*>> noDisplay = {
        {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}};
    const ProgramResult r = runProgram("zem", {"--frames", "2", dir.path()}, noDisplay);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.err, "zem: no display (set DISPLAY, or run with --headless)\n");
    // The folder was laid without a zem.ini, so one found here would have been written by the run
    // itself.
    EXPECT_FALSE(dir.exists("zem.ini")) << "stopped before reading the settings";

    // A driver named in the environment counts as a choice, even with DISPLAY gone, so the same
    // game now runs its two frames and ends normally.
    const ProgramResult asked = runProgram(
        "zem", {"--frames", "2", dir.path()},
        {{"DISPLAY", nullptr}, {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(asked.exitCode, 0) << asked.err;
}

// A missing sound device costs the game its sound but does not end it, hence exit code 0.
TEST(ErrorReporting, SoundDeviceThatDoesNotOpenIsToldInTheOneLine) {
    TempDir dir;
    lay(dir, {{{"main.zem", "function onmainloop() end\n"}}, {}});
    // ALSA itself would complain about the device it cannot find before our line.
    const ProgramResult r = runProgram("zem", {"--frames", "2", dir.path()},
                                       {{"SDL_VIDEODRIVER", "dummy"},
                                        {"SDL_AUDIODRIVER", "alsa"},
                                        {"AUDIODEV", "zem-no-such-device"}});
    EXPECT_EQ(r.exitCode, 0);
    // Compares the raw text, so a single extra line from the audio library would fail the test.
    // The folder has no zem.ini, so the values shown are the defaults, such as bps=16.
    EXPECT_EQ(r.err,
              "zem: no sound: the output does not open with zem.ini [sound] frequency=44100 "
              "bps=16 stereo=1 maxsfxchannels=16 maxmodchannels=2\n");
}

// Lines of `text` that start with `prefix`.
std::vector<std::string> linesStarting(const ProgramResult& r, const std::string& prefix) {
    // Keeps order and duplicates, so comparing the result with a one-element vector proves both
    // that the line is there and that it appears once.
    std::vector<std::string> found;
    for (const std::string& line : r.errLines())
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

TEST(ErrorReporting, LogShowsEachLineOnceWithItsKindAndFoldsRepeats) {
    TempDir dir;
    lay(dir, {{{"main.zem",
                "createimage(5, 4, 4)\n"
                "function boom() error('boom') end\n"
                "function onmainloop()\n  boom()\nend\n"}},
              {}});
    const ProgramResult r =
        runProgram("zem", {"--headless", "--frames", "50", "--log", dir.path()});
    EXPECT_EQ(r.exitCode, 0);
    // The log keeps Lua's own chunk name, [string "MAIN.ZEM"], where the "zem: " lines give the
    // file name.
    const std::string error = "error: ONGAMELOOP ERROR [string \"MAIN.ZEM\"]:2: boom";
    // 50 frames report the error 49 times: one full line and 48 folded into the second. Both start
    // with the same text, so one prefix finds them.
    EXPECT_EQ(linesStarting(r, error),
              (std::vector<std::string>{error, error + " (repeated 48 more times)"}))
        << r.err;
    EXPECT_EQ(linesStarting(r, "info: MAIN SCRIPT LOADED!"),
              std::vector<std::string>{"info: MAIN SCRIPT LOADED!"});
    // Tagged twins are not shown; the trace lines (table growth) only at the trace level.
    EXPECT_TRUE(linesStarting(r, "ERR").empty() && linesStarting(r, "INF").empty()) << r.err;
    // Catches a tagged twin that slipped through behind the kind word, which the check on the
    // start of the line would miss.
    EXPECT_TRUE(linesStarting(r, "error: ERR").empty()) << r.err;
    // The script did make a table grow, so this shows that the plain --log level holds such lines
    // back.
    EXPECT_TRUE(linesStarting(r, "trace: ").empty()) << r.err;
    // Under the headless window a traceback follows the first error line, in file names.
    const std::vector<std::string> lines = r.errLines();
    // Looks for the whole line, so it finds the first report and not the "(repeated ...)" one.
    const auto at = std::find(lines.begin(), lines.end(), error);
    ASSERT_NE(at, lines.end());
    ASSERT_GE(lines.end() - at, 4);
    // The innermost call comes first: the built-in `error`, then `boom`, then the main loop, which
    // is a field of no known name and so is shown by the line it was defined on.
    EXPECT_EQ(at[1], "    stack traceback:");
    EXPECT_EQ(at[2], "        [C]: in function 'error'");
    EXPECT_EQ(at[3], "        main.zem:2: in function 'boom'");
    EXPECT_EQ(at[4], "        main.zem:4: in function <main.zem:3>");
    // The short lines for the player still appear beside the log, with a repeat count of their
    // own.
    EXPECT_EQ(linesStarting(r, "zem: "),
              (std::vector<std::string>{"zem: main.zem:2: boom",
                                        "zem: that error happened 48 more times"}));

    const ProgramResult trace =
        runProgram("zem", {"--headless", "--frames", "3", "--log=trace", dir.path()});
    EXPECT_EQ(linesStarting(trace, "trace: REALLOCATE SURFACES FROM 0 TO 6"),
              std::vector<std::string>{"trace: REALLOCATE SURFACES FROM 0 TO 6"})
        << trace.err;
}

TEST(ErrorReporting, LogLinesShowWhatTheGameWroteEscaped) {
    TempDir dir;
    // The doubled backslashes leave the escapes to Lua, which reads them as decimal: 27 is ESC, 7
    // is the bell, and 195 169 are the two UTF-8 bytes of an accented e. Level 0 in the `error`
    // call keeps Lua from putting a position before the text.
    lay(dir, {{{"main.zem",
                "addconsole('\\27[31mred\\7 caf\\195\\169')\n"
                "function onmainloop() error('\\27[2J', 0) end\n"}},
              {}});
    const ProgramResult r = runProgram("zem", {"--headless", "--frames", "2", "--log", dir.path()});
    // Control bytes become visible text, ESC as \033 and the bell as \x07, while the valid UTF-8
    // pair passes through unchanged.
    EXPECT_EQ(linesStarting(r, "info: \\033"),
              std::vector<std::string>{"info: \\033[31mred\\x07 caf\xc3\xa9"})
        << r.err;
    EXPECT_EQ(linesStarting(r, "error: ONGAMELOOP"),
              std::vector<std::string>{"error: ONGAMELOOP ERROR \\033[2J"});
    EXPECT_EQ(linesStarting(r, "zem: "), std::vector<std::string>{"zem: \\033[2J"});
    // Covers the whole output, including lines not compared above: a raw ESC would let the game's
    // text control the terminal.
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
}
}  // namespace
