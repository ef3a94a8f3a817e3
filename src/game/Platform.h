// What a platform gives a run of a game: its window, its sound device, the clock the run
// keeps its time on and the wait between frames, and where it has them, file watching
// and a way to run programs. Each platform folder implements it (the
// desktop, the headless twin, the browser); a new platform is a new folder doing the same.
#pragma once

#include <cstdint>
#include <memory>

#include "audio/AudioDevice.h"
#include "common/Clock.h"
#include "game/FolderWatch.h"
#include "game/ProcessStart.h"
#include "game/Window.h"

class Platform {
  public:
    virtual ~Platform() = default;

    virtual Window& window() = 0;
    // The device the mix plays on; null when there is none (RuntimeOptions::audioDevice).
    virtual AudioDevice* audioDevice() { return nullptr; }
    // A clock of the platform's own that the run keeps its time on (a headless run's
    // virtual clock); null: the system clock.
    virtual Clock* ownClock() { return nullptr; }
    // Returns once the active clock reads `dueMs`: the wait after each frame. A
    // platform that steps from its own callbacks never calls it.
    virtual void waitUntil(uint32_t dueMs) { activeClock().sleepUntilMs(dueMs); }
    // The same wait, ended early where the platform can wait for input as well: true when
    // input came before `dueMs` (to be read, then waited again), false once the wait is
    // over.
    virtual bool waitForInput(uint32_t dueMs) {
        waitUntil(dueMs);
        return false;
    }
    // A new watch over folders; null where the platform has none (or it cannot be had now).
    virtual std::unique_ptr<FolderWatch> watchFolders() { return nullptr; }
    // How programs are run; null where they cannot be.
    virtual ProcessStart* processes() { return nullptr; }
};
