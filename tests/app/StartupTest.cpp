// Start-up: settings read from zem.ini with their defaults, bad values told, the file
// written back, the window title, orientation and colour mapping, frame pacing.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "common/Clock.h"
#include "common/LogSink.h"
#include "common/UserMessage.h"
#include "game/FrameTimer.h"
#include "game/RuntimeApp.h"
#include "graphics/GoldenImage.h"
#include "storage/ExecutableDir.h"
#include "support/ScriptOutput.h"
#include "support/TestGame.h"

namespace {
// Constructs the application in `dir` as the entry point does, and returns its settings.
RuntimeSettings settingsIn(const TempDir& dir) {
    // The executable directory is shared by the whole process, and the application finds zem.ini
    // through it. It is put back afterwards so that later tests do not start in a removed folder.
    const std::string previous = executableDirectory();
    setExecutableDirectory(dir.path());
    RuntimeOptions options;
    RuntimeSettings s;
    {
        RuntimeApp app(options);
        // The settings are copied out because the application ends with this block, while the
        // directory still points at the test's folder.
        s = app.settings();
    }
    setExecutableDirectory(previous);
    return s;
}

// What constructing the application in `folder` gives: its settings, its window title
// and the lines it told the user.
struct Started {
    RuntimeSettings settings;
    std::string title;
    std::vector<std::string> lines;
};

// Unlike settingsIn, this takes a folder path, so that a test can choose the folder's name, and
// options such as the game name. It also collects what the user is told.
Started startIn(const std::string& folder, const RuntimeOptions& given = {}) {
    const std::string previous = executableDirectory();
    setExecutableDirectory(folder);
    Started started;
    setLogConsole([&](const LogRecord& record) {
        // Other log records pass through the same console function; only those meant for the user
        // are kept, so a test can compare the whole list.
        if (record.role == LogRecord::Role::User) started.lines.emplace_back(record.text);
    });
    {
        RuntimeOptions options = given;
        RuntimeApp app(options);
        started.settings = app.settings();
        started.title = app.title();
    }
    // Messages are finished while the console function is still in place, so that what this brings
    // out still lands in lines.
    finishUserMessages();
    // The function holds a reference to the local started, so it must be gone before this function
    // returns.
    setLogConsole({});
    setExecutableDirectory(previous);
    return started;
}

TEST(Startup, DefaultsWithoutIniAndFileCreatedEmpty) {
    TempDir dir;
    const RuntimeSettings s = settingsIn(dir);
    EXPECT_EQ(s.windowWidth, 240);
    EXPECT_EQ(s.windowHeight, 320);
    EXPECT_EQ(s.orientation, 0);
    EXPECT_EQ(s.backgroundColor, 0);
    EXPECT_EQ(s.transparentColor, 0);
    EXPECT_EQ(s.fps, 60);
    EXPECT_EQ(s.frequency, 44100);
    EXPECT_EQ(s.bitsPerSample, 16);
    EXPECT_TRUE(s.stereo);
    EXPECT_EQ(s.musicChannels, 2);
    EXPECT_EQ(s.soundChannels, 16);
    EXPECT_EQ(s.ignoreIncludeList, "");
    EXPECT_TRUE(dir.exists("zem.ini"));
    // The defaults are used but not written into the file; a start without zem.ini leaves an empty
    // one behind.
    EXPECT_EQ(dir.read("zem.ini"), "");
}

TEST(Startup, SettingsTable) {
    struct Case {
        const char* ini;
        int orientation;
        uint16_t background;
        uint16_t transparent;
        bool stereo;
    };
    // The orientation in the file is not the one used: 3, 1 and 2 become 1, 2 and 3, and a value
    // outside them, such as 7, becomes 0. Colours are packed into 5 bits of red, 6 of green and 5
    // of blue. For 256, 3, 8 the red wraps to 0, green 3 is lost in the shift by 2, and blue 8
    // shifted by 3 gives 1, hence 0x0001. A red held at 255 would give 0xF800 instead.
    const Case cases[] = {
        {"[startup]\norientation=3\n", 1, 0, 0, true},
        {"[startup]\norientation=1\n", 2, 0, 0, true},
        {"[startup]\norientation=2\n", 3, 0, 0, true},
        {"[startup]\norientation=7\n", 0, 0, 0, true},
        {"[startup]\nbgcolor_1=255\nbgcolor_2=255\nbgcolor_3=255\n", 0, 0xFFFF, 0, true},
        {"[startup]\nbgcolor_1=256\nbgcolor_2=3\nbgcolor_3=8\n", 0, 0x0001, 0, true},
        {"[startup]\ntrans_1=255\ntrans_2=0\ntrans_3=255\n", 0, 0, 0xF81F, true},
        {"[sound]\nstereo=2\n", 0, 0, 0, true},
        {"[sound]\nstereo=yes\n", 0, 0, 0, true},
        {"[sound]\nstereo=0\n", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        TempDir dir;
        // A start writes zem.ini back, so each case has a folder of its own.
        dir.write("zem.ini", c.ini);
        const RuntimeSettings s = settingsIn(dir);
        EXPECT_EQ(s.orientation, c.orientation);
        EXPECT_EQ(s.backgroundColor, c.background);
        EXPECT_EQ(s.transparentColor, c.transparent);
        EXPECT_EQ(s.stereo, c.stereo);
    }
}

TEST(Startup, ValuesThatAreNotWhatTheirKeyTakesAreToldOnceAndTheRunGoesOn) {
    struct Case {
        const char* ini;
        const char* line;  // Empty: nothing is told.
        // Each case names the one setting it checks through this function. long takes the int,
        // 16-bit and bool settings alike.
        long (*used)(const RuntimeSettings&);
        long expected;
    };
    // The lambdas capture nothing and spell out the return type, as both are needed for them to
    // convert to the plain function pointer in Case.
    const auto fps = [](const RuntimeSettings& s) -> long { return s.fps; };
    const auto width = [](const RuntimeSettings& s) -> long { return s.windowWidth; };
    const auto background = [](const RuntimeSettings& s) -> long { return s.backgroundColor; };
    const auto stereo = [](const RuntimeSettings& s) -> long { return s.stereo; };
    const auto effects = [](const RuntimeSettings& s) -> long { return s.soundChannels; };
    const auto frequency = [](const RuntimeSettings& s) -> long { return s.frequency; };
    // A number at the start of the value is used even when more follows: 30.5 gives 30 and 22050Hz
    // gives 22050, both with a message. Without such a number the default is used. Spaces around a
    // number are accepted silently, and so is -1. The stereo key is stricter: the value must be
    // exactly 0 or 1, so a 0 with a space after it falls back to the default 1.
    const Case cases[] = {
        {"[startup]\nfps=sixty\n",
         "zem: zem.ini [startup] fps=sixty: not a number; the default 60 is used", fps, 60},
        {"[startup]\nfps=30.5\n", "zem: zem.ini [startup] fps=30.5: not a whole number; 30 is used",
         fps, 30},
        {"[startup]\nfps= 30 \n", "", fps, 30},
        {"[startup]\nfps=-1\n", "", fps, -1},
        {"[startup]\nwindowswidth=wide\n",
         "zem: zem.ini [startup] windowswidth=wide: not a number; the default 240 is used", width,
         240},
        {"[startup]\nbgcolor_1=red\n",
         "zem: zem.ini [startup] bgcolor_1=red: not a number; the default 0 is used", background,
         0},
        {"[sound]\nstereo=yes\n",
         "zem: zem.ini [sound] stereo=yes: neither 0 nor 1; the default 1 is used", stereo, 1},
        {"[sound]\nstereo=0 \n",
         "zem: zem.ini [sound] stereo=0 : neither 0 nor 1; the default 1 is used", stereo, 1},
        {"[sound]\nstereo=0\n", "", stereo, 0},
        {"[sound]\nmaxsfxchannels=\n",
         "zem: zem.ini [sound] maxsfxchannels=: not a number; the default 16 is used", effects, 16},
        {"[sound]\nfrequency=22050Hz\n",
         "zem: zem.ini [sound] frequency=22050Hz: not a whole number; 22050 is used", frequency,
         22050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        TempDir dir;
        dir.write("zem.ini", c.ini);
        const Started started = startIn(dir.path());
        const std::vector<std::string> expected =
            *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{};
        // Comparing the whole list checks both that the message comes and that it comes only once.
        EXPECT_EQ(started.lines, expected);
        EXPECT_EQ(c.used(started.settings), c.expected);
        // The file is written back as it was read, the bad value with it.
        EXPECT_EQ(dir.read("zem.ini"), std::string(c.ini) + "\n");
    }
}

TEST(Startup, WindowTitleIsTheGamesOwnElseItsFolderNameThenTheVersion) {
    struct Case {
        const char* ini;  // Null: no zem.ini.
        const char* gameName;
        const char* title;
    };
    // The title under [startup] goes first, then the game name from the options, then the folder's
    // name. A title that is empty or only spaces counts as none, and a title key in another
    // section is not looked at.
    const Case cases[] = {
        {nullptr, "", "Breakout - ZEM 0.240"},
        {"[startup]\ntitle=Space Race\n", "", "Space Race - ZEM 0.240"},
        {"[startup]\ntitle=\n", "", "Breakout - ZEM 0.240"},
        {"[startup]\ntitle=  \n", "", "Breakout - ZEM 0.240"},
        {"[sound]\ntitle=Elsewhere\n", "", "Breakout - ZEM 0.240"},
        {nullptr, "Named by the page", "Named by the page - ZEM 0.240"},
        {"[startup]\ntitle=Space Race\n", "Named by the page", "Space Race - ZEM 0.240"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no zem.ini");
        TempDir dir;
        // A subfolder with a known name is needed, as the expected title contains it.
        const std::string folder = dir.path() + "Breakout/";
        std::filesystem::create_directories(folder);
        if (c.ini) dir.write("Breakout/zem.ini", c.ini);
        RuntimeOptions options;
        options.gameName = c.gameName;
        const Started started = startIn(folder, options);
        EXPECT_EQ(started.title, c.title);
        // A blank title is not a bad value, so it is passed over without a message.
        EXPECT_TRUE(started.lines.empty());
        // Reading the title adds nothing to the file written back.
        EXPECT_EQ(dir.read("Breakout/zem.ini"), c.ini ? std::string(c.ini) + "\n" : "");
    }
}

TEST(Startup, IniRewrittenInReverseOrderAtEveryStart) {
    TempDir dir;
    dir.write("zem.ini", "[startup]\nfps=30\nwindowswidth=200\n\n[sound]\nstereo=0\n");
    const RuntimeSettings s = settingsIn(dir);
    EXPECT_EQ(s.fps, 30);
    EXPECT_EQ(s.windowWidth, 200);
    // Both the sections and the keys inside them change order: [sound] comes before [startup], and
    // windowswidth before fps.
    EXPECT_EQ(dir.read("zem.ini"), "[sound]\nstereo=0\n\n[startup]\nwindowswidth=200\nfps=30\n\n");
    // This start is made only for its rewrite. Reversing the reversed file brings the first order
    // back, which shows that a start rewrites the file even when no setting has changed.
    settingsIn(dir);
    EXPECT_EQ(dir.read("zem.ini"), "[startup]\nfps=30\nwindowswidth=200\n\n[sound]\nstereo=0\n\n");
}

// The period is 1000 divided by the rate, rounded down: 60 gives 16, 30 gives 33, and from 1001 on
// it is 0, which means no wait. The last rows fit a rate held in 16 bits: -1 becomes 65535 and so
// a period of 0, while 65536 becomes 0 and is treated like it.
TEST(Startup, FramePeriods) {
    struct Case {
        int fps;
        uint16_t period;
    };
    // Rate 0 would divide by zero; it runs at the default rate instead.
    const Case cases[] = {{60, 16}, {30, 33}, {1000, 1}, {1001, 0}, {-1, 0}, {0, 16}, {65536, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        FrameTimer timer;
        timer.setRate(c.fps);
        EXPECT_EQ(timer.period(), c.period);
    }
}

TEST(Startup, FramesArePacedOnTheClock) {
    VirtualClock clock(5000);
    // The clock is set before the timer is made, so the timer's first period counts from 5000 and
    // ends at 5016.
    setActiveClock(&clock);
    FrameTimer timer;
    timer.setRate(60);
    clock.sleepUntilMs(timer.due());
    EXPECT_EQ(clock.nowMs(), 5016u);
    timer.frameBegins();
    clock.sleepMs(20);  // A slow frame: no wait at all.
    // The frame began at 5016 and was due to end at 5032, but the slow work has already brought
    // the clock to 5036. A time in the past leaves the clock where it is.
    clock.sleepUntilMs(timer.due());
    EXPECT_EQ(clock.nowMs(), 5036u);
    timer.frameBegins();
    // Counted from the missed due time, the result would be 5048, and the frames after a slow one
    // would be hurried to catch up.
    EXPECT_EQ(timer.due(), 5052u) << "the next period counts from the late frame's start";
    // The clock is a local of this test, so the shared pointer to it must be cleared before it
    // goes.
    setActiveClock(nullptr);
}

// What the headless clock reads in each callback: the frames a whole period apart from
// 1000 on, input callbacks at their frame's time, the end after the last frame's wait,
// whether the frame limit or a closed window ends the run.
TEST(Startup, HeadlessClockReadingsInEveryCallback) {
    const std::string main = R"(
        function onmainloop() addconsole("T:F " .. getnumiterations() .. " " .. clock()) end
        function onbuttondown(k) addconsole("T:D " .. k .. " " .. clock()) end
        function onbuttonup(k) addconsole("T:U " .. k .. " " .. clock()) end
        function onstylusdown(x, y) addconsole("T:S " .. clock()) end
        function onquit() addconsole("T:Q " .. clock()) end
    )";
    struct Case {
        unsigned frames;
        const char* events;
        std::vector<std::string> expected;
    };
    // At 30 frames a second the period is 33, so onmainloop call n reads 1033 + 33n. The first
    // frame makes no call: events of frame 3 come just before call 1, and five frames give four
    // calls. The keydown at frame 1 therefore reaches no callback. In the second case the close at
    // frame 5 takes the place of call 3, and onquit reads that frame's time, 1132.
    const Case cases[] = {
        {5,
         "1 keydown 38\n3 stylusdown 1 1\n4 keyup 38\n",
         {"T:F 0 1033", "T:S 1066", "T:F 1 1066", "T:U 38 1099", "T:F 2 1099", "T:F 3 1132",
          "T:Q 1165"}},
        {9,
         "3 keydown 65\n3 stylusdown 2 2\n5 close\n",
         {"T:F 0 1033", "T:D 65 1066", "T:S 1066", "T:F 1 1066", "T:F 2 1099", "T:Q 1132"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        TestGame game;
        game.setIni("[startup]\nfps=30\nwindowswidth=8\nwindowsheight=8\n");
        game.setMain(main);
        const RunResult r = game.run(c.frames, c.events);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(outputs(r), c.expected);
    }
}

// Runs the game with a screenshot at shutdown; one 0xRRGGBB value a pixel.
std::vector<uint32_t> screenshotPixels(TestGame& game, unsigned frames, const std::string& events,
                                       RunResult* result) {
    const std::string shot = game.dir().path() + "shot.png";
    *result = game.run(frames, events, {"--screenshot", shot});
    // A screenshot that is missing or cannot be read leaves this empty, and the caller's check of
    // the pixel count then fails.
    std::vector<uint32_t> pixels;
    if (const auto image = readPng(shot))
        for (size_t i = 0; i + 2 < image->rgb.size(); i += 3)
            pixels.push_back(uint32_t{image->rgb[i]} << 16 | uint32_t{image->rgb[i + 1]} << 8 |
                             image->rgb[i + 2]);
    return pixels;
}

TEST(Startup, OnlyTheFirstFrameClearsToTheBackground) {
    struct Case {
        const char* name;
        unsigned frames;
        const char* events;
        uint32_t firstPixel;
        uint32_t otherPixels;
    };
    // The background is pure red. A close at frame 1 comes before the clear, so the picture stays
    // black. One frame clears but does not yet call onmainloop, so no point is drawn. In four
    // frames the script draws its white point only in the first call, and the point is still there
    // after two more, which a clear at every frame would have wiped out.
    const Case cases[] = {
        {"closed before any frame", 3, "1 close\n", 0x000000, 0x000000},
        {"first frame", 1, "", 0xFF0000, 0xFF0000},
        {"later frames draw on what is there", 4, "", 0xFFFFFF, 0xFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game;
        game.setIni("[startup]\nbgcolor_1=255\nfps=0\nwindowswidth=8\nwindowsheight=4\n");
        game.setMain(
            "function onmainloop() if getnumiterations() == 0 then point(0, 0, 255, 255, 255) end "
            "end");
        RunResult r;
        const std::vector<uint32_t> pixels = screenshotPixels(game, c.frames, c.events, &r);
        // The window is 8 by 4, so 32 pixels. This has to be a fatal check, as the next line reads
        // the first pixel.
        ASSERT_EQ(pixels.size(), 32u);
        EXPECT_EQ(pixels[0], c.firstPixel);
        for (size_t i = 1; i < pixels.size(); ++i)
            EXPECT_EQ(pixels[i], c.otherPixels) << "pixel " << i;
        // The ini asks for fps=0, which cannot be divided by; the run logs this line and goes on.
        EXPECT_TRUE(r.has("FIXING FPS: 0"));
    }
}

TEST(Startup, ScreenThatCannotBeMadeEndsWith255BeforeAnyEvent) {
    TestGame game;
    game.setIni("[startup]\nwindowswidth=0\n");
    // The main chunk would log a line if it ran, so the empty log below shows that the game's code
    // was never started.
    game.setMain("addconsole('T:ran')");
    const RunResult r = game.run(3);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_TRUE(r.log.empty()) << r.text();
}

TEST(Startup, CommandLineErrors) {
    TempDir dir;
    // Numbers must be plain and whole in their spelling: 1e3 and 64M are refused, not read up to
    // the first letter. The two memory values lie just outside the range, on either side of 1 to
    // 1048576. An events path is refused when it is missing, a folder, or a device that never
    // ends.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--log=verbose"},
        {"--frames"},
        {"--frames", "x"},
        {"--frames", "0"},
        {"--headless", "--events", dir.path() + "missing.txt", dir.path()},
        {"--headless", "--events", dir.path(), dir.path()},
        {"--headless", "--events", "/dev/zero", dir.path()},
        {"--frame-timeout", "soon"},
        {"--frame-timeout", "-1"},
        {"--frame-timeout", "1e3"},
        {"--memory", "0"},
        {"--memory", "1048577"},
        {"--memory", "64M"},
        {"--headless", dir.path() + "no-such-dir"},
        {"a", "b"},
        {"--headless", "--frames", "1", "--screenshot", dir.path() + "no-such-dir/shot.png",
         dir.path()},
        {"--headless", "--frames", "1", "--audio-out", dir.path() + "no-such-dir/mix.wav",
         dir.path()},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_EQ(runZem(args), 2);
    }
    // A stylusdown needs both x and y, so this file can be read but not understood, and that too
    // ends with 2.
    dir.write("events.txt", "1 stylusdown 1\n");
    EXPECT_EQ(runZem({"--headless", "--events", dir.path() + "events.txt", dir.path()}), 2);
    // Output files that cannot be written (here: the path is a folder), the screenshot's
    // at shutdown, the audio's as the sound opens: the run plays on and then says so.
    for (const char* output : {"--screenshot", "--audio-out"}) {
        SCOPED_TRACE(output);
        // The folder is given twice, first as the output path and then as the game. The same run
        // without an output option ends with 1, as checked below, so the 2 here comes from the
        // output alone.
        EXPECT_EQ(runZem({"--headless", "--frames", "1", output, dir.path(), dir.path()}), 2);
    }
    // A run after a failed one starts afresh.
    EXPECT_EQ(runZem({"--headless", "--frames", "1", dir.path()}), 1);
}
}  // namespace
