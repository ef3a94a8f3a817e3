// The script host through the real runtime, headless: when the main chunk runs, the
// inert states, callbacks found once and fetched afresh, and input state ageing.
#include <gtest/gtest.h>

#include "graphics/GoldenImage.h"
#include "script/ScriptFunction.h"
#include "support/ScriptOutput.h"
#include "support/TestGame.h"

namespace {
// Four frames give only three onmainloop calls. Frame 1 runs no script, frame 2 runs the main
// chunk and then the first onmainloop, and both read iteration 0. Frames 3 and 4 then read 1 and
// 2.
TEST(ScriptHost, MainChunkRunsOnSecondFrameWithFirstMainLoopCall) {
    TestGame game;
    game.setMain(R"(
        addconsole("T:main " .. getnumiterations())
        function onmainloop() addconsole("T:loop " .. getnumiterations()) end
    )");
    const RunResult r = game.run(4);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(outputs(r),
              (std::vector<std::string>{"T:main 0", "T:loop 0", "T:loop 1", "T:loop 2"}));
    // The expected count comes from the function table itself, so registering another script
    // function needs no change here.
    EXPECT_TRUE(
        r.has("* REGISTERED " + std::to_string(scriptFunctionTable().size()) + " FUNCTIONS"))
        << r.text();
    EXPECT_TRUE(r.has("MAIN SCRIPT EXTRACTED!"));
    EXPECT_TRUE(r.has("INF||MAIN SCRIPT LOADED!"));
    EXPECT_TRUE(r.has("INF||MAIN SCRIPT EXECUTED!"));
    EXPECT_TRUE(r.has("onmainloop function found!"));
}

TEST(ScriptHost, InertStates) {
    // A game whose main script is missing or fails cannot start (exit code 1); one
    // without onmainloop still started.
    struct Case {
        const char* name;
        const char* main;  // nullptr: no main.zem at all
        std::vector<std::string> expected;
        int exitCode;
        // The default lets the other cases leave this field out. It is only looked at when main is
        // nullptr.
        bool damagedArchive = false;  // zem.dat holds a main.zem that does not expand.
    };
    // An empty expected list, as for the compile error, still checks the exit code and that the
    // script wrote nothing. In the case that fails after defining onmainloop, 'T:called' must stay
    // absent: a function defined before the error is not called.
    const Case cases[] = {
        {"no main script", nullptr, {"CANNOT EXTRACT MAIN SCRIPT!"}, 1},
        {"empty main script",
         "",
         {"FATAL: onmainloop function not found!", "ERR||FATAL: onmainloop function not found!"},
         0},
        {"error after defining onmainloop",
         "function onmainloop() addconsole('T:called') end\nerror('boom')",
         {"ERR||MAIN SCRIPT NOT EXECUTED: [string \"MAIN.ZEM\"]:2: boom"},
         1},
        {"compile error", "function (", {}, 1},
        // The game gets an empty chunk, which loads; only the person running it hears of
        // the damage, and a headless run ends once that is known.
        {"main script that does not expand",
         nullptr,
         {"MAIN SCRIPT EXTRACTED!", "INF||MAIN SCRIPT LOADED!"},
         1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game;
        // This tests the pointer, not the text: the empty main script is a non-null "" and so is
        // still stored as main.zem. Only nullptr reaches the two branches below, where the archive
        // is either damaged or holds some other entry but no main.zem.
        if (c.main)
            game.setMain(c.main);
        else if (c.damagedArchive)
            game.dir().write("zem.dat", archiveWithDamagedMain());
        else
            game.addEntry("other.zem", "x = 1");
        // The stylus events fall both before and after the frame in which the main chunk would
        // run, so input is also delivered to a host that has no working script.
        const RunResult r = game.run(4, "1 stylusdown 1 1\n3 stylusdown 2 2\n3 stylusup 2 2\n");
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(outputs(r).empty()) << r.text();
        for (const auto& line : c.expected) EXPECT_TRUE(r.has(line)) << line << "\n" << r.text();
    }
}

TEST(ScriptHost, CompileErrorNamesTheChunk) {
    TestGame game;
    game.setMain("x = = 1");
    const RunResult r = game.run(3);
    const auto lines = r.startingWith("ERR||MAIN SCRIPT NOT LOADED: ");
    // Has to be an ASSERT: with no matching line, lines[0] below would read past the end of an
    // empty vector.
    ASSERT_EQ(lines.size(), 1u) << r.text();
    EXPECT_NE(lines[0].find("[string \"MAIN.ZEM\"]:1:"), std::string::npos) << lines[0];
}

TEST(ScriptHost, ErrorMessagesCarryChunkNameWhenCaughtByScript) {
    TestGame game;
    game.setMain(R"(
        local ok, message = pcall(function() error("inside") end)
        addconsole("T:" .. message)
        function onmainloop() quit() end
    )");
    const RunResult r = game.run(5);
    EXPECT_EQ(outputs(r), (std::vector<std::string>{"T:[string \"MAIN.ZEM\"]:2: inside"}));
}

TEST(ScriptHost, CallbacksAreFoundOnceAndFetchedAfresh) {
    TestGame game;
    game.setMain(R"(
        local n = 0
        function onmainloop()
            n = n + 1
            addconsole("T:loop" .. n)
            if n == 1 then
                -- Defined too late: never called.
                function onstylusdown(x, y) addconsole("T:late down") end
                -- Reassigned: the new function is called from now on.
                function onbuttondown(k) addconsole("T:new button " .. k) end
            elseif n == 2 then
                -- Replaced while running: the new function runs from the next frame on.
                onmainloop = function() addconsole("T:replaced") onmainloop = nil end
            end
        end
        function onbuttondown(k) addconsole("T:old button " .. k) end
        function onquit() addconsole("T:quit") end
    )");
    // Frame 2 prints loop1 and changes both input callbacks. In frame 3 the stylus event finds no
    // callback, the key event calls the new onbuttondown, and loop2 then replaces onmainloop.
    // Frame 4 runs the replacement, which sets onmainloop to nil, so frames 5 and 6 give the two
    // errors counted below.
    const RunResult r = game.run(6, "3 stylusdown 5 5\n3 keydown 65\n");
    EXPECT_EQ(outputs(r), (std::vector<std::string>{"T:loop1", "T:new button 65", "T:loop2",
                                                    "T:replaced", "T:quit"}));
    // Frames after the callback was set to nil fail, are reported, and go on.
    EXPECT_EQ(r.startingWith("ONGAMELOOP ERROR ").size(), 2u) << r.text();
}

// The callback writes its line before it raises, so two lines and two errors together show that a
// failing callback stays in use for the next event.
TEST(ScriptHost, CallbackErrorsAreReportedAndLaterEventsCallAgain) {
    TestGame game;
    game.setMain(R"(
        function onmainloop() end
        function onstylusdown(x, y) addconsole("T:down " .. x .. "," .. y) error("bad") end
    )");
    const RunResult r = game.run(4, "3 stylusdown 1 2\n4 stylusdown 3 4\n");
    EXPECT_EQ(outputs(r), (std::vector<std::string>{"T:down 1,2", "T:down 3,4"}));
    EXPECT_EQ(r.startingWith("STYLUSDOWN ERROR ").size(), 2u);
}

// The press of frame 2 is already visible to the main chunk as count 1 at 7,8, yet onstylusdown
// did not exist when it arrived and is not called for it later. The first onmainloop shares that
// frame, so it still reads 1 and not 2.
TEST(ScriptHost, InputBeforeMainChunkUpdatesStateButCallsNothing) {
    TestGame game;
    game.setMain(R"(
        function onstylusdown() addconsole("T:called") end
        addconsole("T:main " .. mousedown() .. " " .. mousex() .. " " .. mousey())
        function onmainloop() addconsole("T:loop " .. mousedown()) quit() end
    )");
    // Frame 1 has no host yet: dropped. Frame 2's event reaches the host before the
    // main chunk runs in that frame.
    const RunResult r = game.run(5, "1 stylusdown 9 9\n2 stylusdown 7 8\n");
    EXPECT_EQ(outputs(r), (std::vector<std::string>{"T:main 1 7 8", "T:loop 1"}));
}

TEST(ScriptHost, StylusCountersAgeAndTapBetweenFramesLeavesNothing) {
    TestGame game;
    game.setMain(R"(
        function onmainloop()
            addconsole("T:" .. getnumiterations() .. " " .. mousedown() .. " " .. mousex() .. " " .. mousey()
                       .. " " .. tostring(mousein(0, 0, 10, 10)))
        end
        function onstylusup(x, y)
            addconsole("T:up " .. x .. " " .. y .. " held " .. mousedown() .. " at " .. mousex() .. " "
                       .. tostring(mousein(0, 0, 10, 10)))
        end
    )");
    // Frame n is the (n-1)th script frame; getnumiterations() reads n-2 in it.
    const RunResult r = game.run(9,
                                 "3 stylusdown 10 10\n"
                                 "5 stylusmove 11 5\n"
                                 "6 stylusup 12 6\n"
                                 "8 stylusdown 0 0\n"
                                 "8 stylusup 0 0\n");
    // The press in frame 3 counts 1, 2, 3 over three frames. The count ages before the events of a
    // frame are delivered, so onstylusup in frame 6 reads 4. It gets the release point 12,6 as
    // arguments while mousex() still gives 11 from the last move; only after the callback do the
    // readings fall to 0 and -1. In frame 8 press and release share a frame: the callback sees 1,
    // the main loop nothing. For mousein, x = 10 is inside and 11 is not.
    EXPECT_EQ(outputs(r), (std::vector<std::string>{
                              "T:0 0 -1 -1 false",
                              "T:1 1 10 10 true",
                              "T:2 2 10 10 true",
                              "T:3 3 11 5 false",
                              "T:up 12 6 held 4 at 11 false",
                              "T:4 0 -1 -1 false",
                              "T:5 0 -1 -1 false",
                              "T:up 0 0 held 1 at 0 true",
                              "T:6 0 -1 -1 false",
                              "T:7 0 -1 -1 false",
                          }));
}

TEST(ScriptHost, ButtonCountersAgeAndWrap) {
    TestGame game;
    game.setIni("[startup]\nfps=1001\n");
    game.setMain(R"(
        function onmainloop()
            local n = numkeypress(keyleft())
            local f = getnumiterations()
            if f < 4 or f > 65533 then addconsole("T:" .. f .. " " .. n) end
            if f == 65538 then quit() end
        end
        addconsole("T:codes " .. keyup() .. keydown() .. keyleft() .. keyright() .. keyfire1() .. keyfire2() .. keyfire3()
                   .. " " .. numkeypress(-1) .. numkeypress(255))
    )");
    // The 70000 frames are only an upper limit, as the script quits at iteration 65538. The key
    // goes down in frame 3, which is iteration 1, so from there the count equals the iteration
    // number.
    const RunResult r = game.run(70000, "3 keydown 37\n");
    // The codes line is 38, 40, 37, 39, 32, 17 and 16 run together, then a 0 each for the codes -1
    // and 255, which have no counter. The count reaches 65535, wraps to 0 and stays there although
    // the key is still held, so a held key can read as released.
    const std::vector<std::string> expected = {
        "T:codes 38403739321716 00",
        "T:0 0",
        "T:1 1",
        "T:2 2",
        "T:3 3",
        "T:65534 65534",
        "T:65535 65535",
        "T:65536 0",
        "T:65537 0",
        "T:65538 0",
    };
    EXPECT_EQ(outputs(r), expected);
}

TEST(ScriptHost, QuitAndClosedWindowEndTheGameAlike) {
    struct Case {
        const char* name;
        // Lua text placed in front of the shared script. Left empty, wantQuit is nil and the
        // script never calls quit() itself.
        const char* prefix;
        const char* events;
        std::vector<std::string> expected;
    };
    // quit() returns and lets its frame finish, so the game ends after iteration 1. The close
    // event comes in frame 4, which would be iteration 2, and ends the game before onmainloop runs
    // again. Both cases therefore show the same two frames.
    const Case cases[] = {
        {"quit",
         "wantQuit = true",
         "",
         {"T:frame 0", "T:frame 1", "T:quit true", "T:onquit paced true"}},
        {"closed window", "", "4 close\n", {"T:frame 0", "T:frame 1", "T:onquit paced true"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game;
        // A window of 2 by 1 pixels keeps the whole screenshot down to six colour bytes, which can
        // be compared directly.
        game.setIni("[startup]\nwindowswidth=2\nwindowsheight=1\n");
        game.setMain(std::string(c.prefix) + R"(
            local drawnAt
            function onmainloop()
                addconsole("T:frame " .. getnumiterations())
                if getnumiterations() == 1 then
                    point(1, 0, 255, 255, 255)
                    drawnAt = clock()
                    if wantQuit then addconsole("T:quit " .. tostring(quit())) end
                end
            end
            -- The last frame was paced (the headless clock moves only while waiting).
            function onquit() addconsole("T:onquit paced " .. tostring(clock() - drawnAt >= 16)) error("ignored") end
        )");
        const std::string shot = game.dir().path() + "shot.png";
        // Fifty frames is far more than either case needs, so the run ends through quit() or the
        // close event and not through the limit. The exit code stays 0 even though onquit raises
        // an error.
        const RunResult r = game.run(50, c.events, {"--screenshot", shot});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(outputs(r), c.expected);
        // The last frame's picture is the one shown at the end.
        const auto image = readPng(shot);
        ASSERT_TRUE(image);
        // The left pixel is black and the right one, drawn by point(1, 0, ...), is white.
        EXPECT_EQ(image->rgb, (std::vector<uint8_t>{0, 0, 0, 255, 255, 255}));
    }
}

TEST(ScriptHost, ButtonEventsReachCallbacksAndPressesRestartTheCount) {
    TestGame game;
    game.setMain(R"(
        function onmainloop() addconsole("T:" .. getnumiterations() .. " " .. numkeypress(65)) end
        function onbuttondown(k) addconsole("T:down " .. k .. " " .. numkeypress(k)) end
        function onbuttonup(k) addconsole("T:up " .. k .. " " .. numkeypress(k)) end
    )");
    // Codes from 255 on keep no counter but still reach the callbacks.
    const RunResult r =
        game.run(6, "3 keydown 65\n5 keydown 65\n5 keydown 300\n5 keyup 300\n6 keyup 65\n");
    // The second press of 65 comes without a release: the count, 2 in the frame before, restarts
    // at 1 instead of going on to 3. On release the counter is cleared before onbuttonup runs, so
    // the callback reads 0, unlike onstylusup, which still sees how long the stylus was held.
    EXPECT_EQ(outputs(r), (std::vector<std::string>{"T:0 0", "T:down 65 1", "T:1 1", "T:2 2",
                                                    "T:down 65 1", "T:down 300 0", "T:up 300 0",
                                                    "T:3 1", "T:up 65 0", "T:4 0"}));
}

TEST(ScriptHost, ControlFunctions) {
    TestGame game;
    game.setMain(R"(
        addconsole("%d %s %n")
        addconsole()
        addconsole({})
        addconsole(12)
        local a = clock()
        function onmainloop()
            addconsole("T:" .. tostring(debug()) .. tostring(debug(1, 2)) .. tostring(addconsole({})))
            addconsole("T:clock " .. tostring(clock() - a >= 0))
            addconsole("T:libs " .. type(socket) .. type(mime) .. type(coroutine) .. type(string) .. type(package)
                       .. type(io) .. type(os))
            quit()
        end
    )");
    const RunResult r = game.run(5);
    // The text must come out unchanged, percent signs included: it is never used as a format
    // string.
    EXPECT_TRUE(r.has("%d %s %n"));
    EXPECT_TRUE(r.has("12"));
    EXPECT_FALSE(r.has(""));  // No text, no line.
    // addconsole({}) returns true although it writes no line. The last line holds five tables, for
    // socket, mime, coroutine, string and package, and then nil for both io and os.
    EXPECT_EQ(outputs(r), (std::vector<std::string>{"T:truetruetrue", "T:clock true",
                                                    "T:libs tabletabletabletabletablenilnil"}));
}

// Once a callback is nil, looking it up runs __index, which raises. The lookup must therefore be
// inside the protected call as well as the call itself, since Lua ends the process on an error
// that nothing catches.
TEST(ScriptHost, MetamethodsOnGlobalsCannotEscapeTheProtectedCalls) {
    TestGame game;
    game.setMain(R"(
        local n = 0
        function onmainloop()
            n = n + 1
            if n == 2 then
                setmetatable(_G, {__index = function(t, k) error("no global " .. k) end})
                onmainloop = nil
                onbuttondown = nil
            end
            addconsole("T:frame " .. n)
        end
        function onbuttondown(k) end
        function onquit() end
    )");
    // Frame 3 installs the metatable and still prints its line. The key event in frame 4 gives the
    // one BUTTONDOWN error, and the missing onmainloop fails in frames 4 and 5.
    const RunResult r = game.run(5, "4 keydown 13\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(outputs(r), (std::vector<std::string>{"T:frame 1", "T:frame 2"}));
    EXPECT_EQ(r.startingWith("ONGAMELOOP ERROR ").size(), 2u) << r.text();
    EXPECT_EQ(r.startingWith("BUTTONDOWN ERROR ").size(), 1u) << r.text();
}

// Finalisers run when the Lua state closes; the script functions they call must still
// find every table of the host.
TEST(ScriptHost, FinalisersAtShutdownStillReachTheHost) {
    // newproxy(true) makes a userdata with a metatable of its own, needed because Lua 5.1 ignores
    // __gc on tables. The global keep holds it until the state closes, which puts the finaliser
    // after onquit.
    TestGame game;
    game.setMain(R"(
        keep = newproxy(true)
        getmetatable(keep).__gc = function()
            addconsole("T:gc " .. tostring(openfile("gc", "w")) .. tostring(writefile(0, "x")) .. tostring(closefile(0))
                       .. tostring(openconfig("gc")) .. tostring(loadimage("none")) .. tostring(print(0, 0, "x")))
        end
        function onmainloop() end
        function onquit() addconsole("T:quit") end
    )");
    const RunResult r = game.run(3);
    EXPECT_EQ(r.exitCode, 0);
    // Read in call order: openfile gives handle 0, writefile and closefile on that handle give
    // true, openconfig true, loadimage false for an image that does not exist, and print true.
    EXPECT_EQ(outputs(r), (std::vector<std::string>{"T:quit", "T:gc 0truetruetruefalsetrue"}))
        << r.text();
}
}  // namespace
