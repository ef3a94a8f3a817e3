// A game stuck in a loop stops on request, through the real runtime: past the time limit,
// on SIGINT and SIGTERM, and when the window is closed; wherever the loop is (the main
// chunk, a callback, a coroutine, behind pcall, onquit, a finaliser at exit), with one line
// saying where and the usual exit code, and what the game saved kept.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "support/ChildProcess.h"
#include "support/Program.h"
#include "support/TestGame.h"

namespace {
// A tiny game folder with main.zem (and an events file when given).
void layGame(const TempDir& dir, const std::string& main, const std::string& events = "") {
    std::string error;
    ASSERT_TRUE(writeArchive(dir.path() + "zem.dat", {{"main.zem", bytesOf(main), false}}, error))
        << error;
    // The file is left out when there are no events, so a caller passes --events only under the
    // same condition; an events path that does not exist ends the run with exit code 2.
    if (!events.empty()) dir.write("events.txt", events);
}

// Lua that writes userdata/NAME.zemff, so that a test knows the game got there.
std::string mark(const std::string& name) {
    // The Lua stays on one line and ends in a space, so it can be put before other code without
    // moving the line numbers that the expected messages name.
    return "local f = openfile('" + name + "', 'w') writefile(f, 'x') closefile(f) ";
}

// ThreadSanitizer holds a signal back until the thread it came to calls into the C
// library, which code stuck in a Lua loop never does: the stop never arrives there.
#if defined(__SANITIZE_THREAD__)
#define SKIP_WITHOUT_ASYNC_SIGNALS() GTEST_SKIP() << "signals wait for a library call under TSan"
#else
// GTEST_SKIP returns from the function it stands in, so the macro has to be used in the test body
// itself, before any child or thread is started. This empty form keeps the call a valid statement
// in other builds.
#define SKIP_WITHOUT_ASYNC_SIGNALS() static_cast<void>(0)
#endif

// This message names no line of main.zem, since the stop comes from outside the Lua code. The
// words "at exit" set it apart from the otherwise equal line expected for an error handler during
// a frame.
const std::string kForcedAtExit =
    "zem: stopped at once: the game's code ran for 0.2 s without returning, at exit, in code "
    "that cannot be interrupted (a finaliser, an error handler or a long library call)";

TEST(RunawayGame, PastTheTimeLimitItStopsWhereverItLoops) {
    SKIP_WITHOUT_ASYNC_SIGNALS();
    struct Case {
        const char* name;
        std::string main;
        std::string events;
        int exitCode;
        std::string line;
    };
    // The line is that of the innermost running loop, counted from 1 in main.zem. The 0.2 s
    // repeats the --frame-timeout argument below, so the two change together.
    const auto ranTooLong = [](int line) {
        return "zem: stopped: main.zem:" + std::to_string(line) +
               " ran for 0.2 s without returning";
    };
    const Case cases[] = {
        {"the main chunk", "local n = 0\nwhile true do n = n + 1 end\n", "", 1, ranTooLong(2)},
        {"onmainloop", "function onmainloop()\n  while true do end\nend\n", "", 0, ranTooLong(2)},
        {"a coroutine",
         "function onmainloop()\n  coroutine.wrap(function()\n    while true do end\n  "
         "end)()\nend\n",
         "", 0, ranTooLong(3)},
        {"pcall around the loop, again and again",
         "function onmainloop()\n  while true do\n    pcall(function() while true do end end)\n"
         "  end\nend\n",
         "", 0, ranTooLong(3)},
        {"fresh coroutines, again and again",
         "function onmainloop()\n  while true do\n"
         "    coroutine.resume(coroutine.create(function() while true do end end))\n"
         "  end\nend\n",
         "", 0, ranTooLong(3)},
        {"an input callback",
         "function onmainloop() end\nfunction onbuttondown()\n"
         "  while true do end\nend\n",
         "3 keydown 13\n", 0, ranTooLong(3)},
        {"onquit after a close event",
         "function onmainloop() end\nfunction onquit()\n  while true do end\nend\n", "3 close\n", 0,
         ranTooLong(3)},
        {"a coroutine in a finaliser at exit",
         "u = newproxy(true)\ngetmetatable(u).__gc = function()\n"
         "  coroutine.wrap(function() while true do end end)()\nend\nfunction onmainloop() end\n",
         "", 0, ranTooLong(3)},
        // Lua runs finalisers without hooks: the process ends without the main thread.
        {"a finaliser at exit",
         "u = newproxy(true)\ngetmetatable(u).__gc = function()\n"
         "  while true do end\nend\nfunction onmainloop() end\n",
         "", 0, kForcedAtExit},
        {"an error handler",
         "function onmainloop()\n  xpcall(function() while true do end end,\n"
         "    function() while true do end end)\nend\n",
         "", 0,
         "zem: stopped at once: the game's code ran for 0.2 s without returning, in code that "
         "cannot be interrupted (a finaliser, an error handler or a long library call)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        layGame(dir, c.main, c.events);
        // Four frames are enough for the events at frame 3 to arrive, and few enough for the
        // finaliser cases, whose frames all return, to reach the exit by themselves.
        std::vector<std::string> args = {"--headless", "--frames", "4", "--frame-timeout", "0.2"};
        if (!c.events.empty()) args.insert(args.end(), {"--events", dir.path() + "events.txt"});
        args.push_back(dir.path());
        const ProgramResult r = runProgram("zem", args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // The whole list is compared, so a second message fails the test too, for example one for
        // each loop that pcall or a new coroutine starts again.
        EXPECT_EQ(r.errLines(), std::vector<std::string>{c.line});
    }
}

TEST(RunawayGame, WhatAStoppedGameSavedIsKeptAndItsOnquitSkipped) {
    SKIP_WITHOUT_ASYNC_SIGNALS();
    TempDir dir;
    // The script never closes the config itself, so the saved value has to outlive the stop
    // without its help. Lines are counted thus: config on 1, the log mark on 2, onquit on 3,
    // onmainloop on 4 and the loop on 5, the line the message names.
    layGame(dir, "openconfig('save') writeconfigstring('s', 'k', 'v')\n" + mark("log") +
                     "\nfunction onquit() " + mark("quit") +
                     " end\nfunction onmainloop()\n  while true do end\nend\n");
    const ProgramResult r =
        runProgram("zem", {"--headless", "--frames", "4", "--frame-timeout", "0.2", dir.path()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.errLines(), std::vector<std::string>{"zem: stopped: main.zem:5 ran for 0.2 s "
                                                     "without returning"});
    EXPECT_EQ(dir.read("userdata/save.zemff"), "[s]\nk=v\n\n");
    EXPECT_EQ(dir.read("userdata/log.zemff"), "x");
    // Had onquit run, its mark would have left this file, just as the mark in the main chunk left
    // log.zemff.
    EXPECT_FALSE(dir.exists("userdata/quit.zemff"));
}

TEST(RunawayGame, SignalsStopItAndEndTheRun) {
    SKIP_WITHOUT_ASYNC_SIGNALS();
    struct Case {
        const char* name;
        std::string main;
        std::vector<int> signals;  // Sent once userdata/ready.zemff is there.
        int exitCode;
        std::string line;
        bool quitRan;  // onquit wrote userdata/quit.zemff.
    };
    const std::string quit = "function onquit() " + mark("quit") + " end\n";
    const Case cases[] = {
        {"SIGINT in the main chunk",
         quit + mark("ready") + "\nwhile true do end\n",
         {SIGINT},
         1,
         "zem: stopped: main.zem:3 was running when SIGINT (Ctrl+C) came",
         false},
        {"SIGTERM in a coroutine",
         quit + "function onmainloop()\n  coroutine.wrap(function()\n    " + mark("ready") +
             "\n    while true do end\n  end)()\nend\n",
         {SIGTERM},
         0,
         "zem: stopped: main.zem:5 was running when SIGTERM came",
         false},
        {"SIGTERM between frames",
         quit + "function onmainloop() " + mark("ready") + " end\n",
         {SIGTERM},
         0,
         "zem: stopped by SIGTERM",
         true},
        {"two signals while a finaliser at exit cannot be interrupted",
         "u = newproxy(true)\ngetmetatable(u).__gc = function()\n  " + mark("ready") +
             "\n  while true do end\nend\nfunction onmainloop() end\n",
         {SIGINT, SIGTERM},
         0,
         "zem: stopped at once: a second signal came before the run could end",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        layGame(dir, c.main);
        // Only the finaliser case sends two signals. It needs a small frame limit to reach the
        // exit at all, while the others need a limit so high that the signal, not the last frame,
        // ends the run.
        const bool atExit = c.signals.size() > 1;
        ChildProcess zem({ZEM_BINARY_DIR "/zem", "--headless", "--frames",
                          atExit ? "3" : "100000000", dir.path()},
                         dir.path() + "stderr.txt");
        ASSERT_TRUE(zem.started());
        // A signal sent before the mark is there could come during start-up, and would then test
        // another path than the one the case names.
        ASSERT_TRUE(waitFor([&] { return dir.exists("userdata/ready.zemff"); }));
        for (int signal : c.signals) zem.signal(signal);
        EXPECT_EQ(zem.exitCode(), c.exitCode);
        EXPECT_EQ(dir.read("stderr.txt"), c.line + "\n");
        EXPECT_EQ(dir.exists("userdata/quit.zemff"), c.quitRan);
    }
}

TEST(RunawayGame, ClosingTheWindowStopsABusyScript) {
    SKIP_WITHOUT_ASYNC_SIGNALS();
    // With SDL's dummy drivers the windowed run needs no display or sound device. They are set
    // before the run, as SDL reads them when it opens its video and audio.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TestGame game;
    game.setWindowed(true);
    game.setMain("function onquit() addconsole('T:quit') end\nfunction onmainloop()\n  " +
                 mark("ready") + "\n  while true do end\nend\n");
    // The close comes as a person's would: into SDL's queue while the script is stuck.
    std::atomic<bool> gaveUp = false;
    // game.run keeps the test's own thread busy until the game ends, so the close has to come from
    // a second thread of the same process, which shares SDL's queue.
    std::thread closer([&] {
        if (!waitFor([&] { return game.dir().exists("userdata/ready.zemff"); })) {
            // The failure is only noted here, since a fatal assertion in this thread would return
            // from the lambda and not from the test. The flag is checked after the join.
            gaveUp = true;
            return;
        }
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    testing::internal::CaptureStderr();
    const RunResult r = game.run(100);
    const std::string err = testing::internal::GetCapturedStderr();
    // The thread uses game and gaveUp by reference, and destroying a std::thread that was not
    // joined ends the process, so the join comes before the first assertion that can leave the
    // test.
    closer.join();
    ASSERT_FALSE(gaveUp);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(err, "zem: stopped: main.zem:4 was running when the window was closed\n");
    EXPECT_FALSE(r.has("T:quit"));
}
}  // namespace
