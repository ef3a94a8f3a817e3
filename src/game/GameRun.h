// One run of a game on a platform, set up and ended the same way on every platform:
// the clock, the runtime with its sound device, input and frame limit, and the exit
// status from the exit-code table.
#pragma once

#include <memory>
#include <string>

#include "game/EventScript.h"
#include "game/Platform.h"
#include "game/RuntimeApp.h"

// What the run is asked to do (the command line's or the page's words for it).
struct RunRequest {
    RuntimeOptions options;  // Its platform is the run's.
    EventScript events;
    unsigned frames = 0;         // 0: no limit.
    std::string screenshotPath;  // Empty: none.
    Game::InputObserver inputObserver;
};

class GameRun {
  public:
    GameRun(Platform& platform, RunRequest request);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Makes the runtime (reading zem.ini, opening the sound): 0 when the game can be
    // started on the platform's window, else the exit status it ends with.
    int prepare();
    RuntimeApp& app() { return *app_; }
    // The exit status of a run whose loop returned `loopStatus` (Game::run, Game::finish).
    int finish(int loopStatus);

  private:
    Platform& platform_;
    RunRequest request_;
    std::unique_ptr<RuntimeApp> app_;
};

// A whole run: prepared, stepped until it ends with the platform's wait after each
// frame, and its exit status.
int runGame(Platform& platform, RunRequest request);
