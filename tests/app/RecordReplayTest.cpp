// What a player did in a real window (SDL's offscreen driver, input pushed into SDL's
// queue while the demo runs) is recorded with --record and replayed headless with
// --events to the very same last frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "support/DemoGame.h"
#include "support/OffscreenVideo.h"
#include "support/TestGame.h"

namespace {
void push(Uint32 type, int x, int y, SDL_Keycode key = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
        e.key.keysym.sym = key;
    } else if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// Plays like a person: taps, drags and steers at whatever frames the input happens to
// land on, until told to stop.
void play(const std::atomic<bool>& stop) {
    while (!stop && !SDL_WasInit(SDL_INIT_VIDEO)) std::this_thread::yield();
    for (int round = 0; !stop; ++round) {
        const int x = 40 + (round * 37) % 160;
        push(SDL_MOUSEBUTTONDOWN, 120, 300);
        push(SDL_MOUSEMOTION, x, 300);
        push(SDL_MOUSEBUTTONUP, x, 300);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        push(SDL_KEYDOWN, 0, 0, round % 2 ? SDLK_LEFT : SDLK_RIGHT);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        push(SDL_KEYUP, 0, 0, round % 2 ? SDLK_LEFT : SDLK_RIGHT);
    }
}

TEST(RecordReplay, DemoReplaysHeadlessToTheRecordedLastFrame) {
    useOffscreenVideo();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const unsigned frames = 600;
    // Unpaced frames keep the test quick; the demo's logic counts frames, not time.
    TestGame recorded;
    addDemoGame(recorded, {{"fps=60", "fps=1001"}});
    recorded.setWindowed(true);
    const std::string recording = recorded.dir().path() + "session.txt";
    std::atomic<bool> stop = false;
    std::thread player(play, std::cref(stop));
    const RunResult live = recorded.run(frames, "",
                                        {"--scale", "1", "--record", recording, "--screenshot",
                                         recorded.dir().path() + "live.png"});
    stop = true;
    player.join();
    ASSERT_EQ(live.exitCode, 0);

    // The session reached the running game: a tap after the first frames started it.
    std::istringstream lines(recorded.dir().read("session.txt"));
    int taps = 0;
    for (std::string line; std::getline(lines, line);) {
        unsigned frame = 0;
        char kind[16] = {};
        if (std::sscanf(line.c_str(), "%u %15s", &frame, kind) == 2 && frame > 2 &&
            std::string(kind) == "stylusdown")
            ++taps;
    }
    EXPECT_GT(taps, 0) << recorded.dir().read("session.txt");

    TestGame replayed;
    addDemoGame(replayed, {{"fps=60", "fps=1001"}});
    const RunResult again = replayed.run(frames, recorded.dir().read("session.txt"),
                                         {"--screenshot", replayed.dir().path() + "replay.png"});
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_FALSE(recorded.dir().read("live.png").empty());
    EXPECT_TRUE(recorded.dir().read("live.png") == replayed.dir().read("replay.png"))
        << "the replayed last frame differs from the recorded one";
}
}  // namespace
