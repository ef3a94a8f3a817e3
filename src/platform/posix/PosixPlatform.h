// What the native platforms share on a POSIX system: folders watched with inotify and
// programs run with posix_spawn.
#pragma once

#include "game/Platform.h"
#include "platform/posix/InotifyWatch.h"
#include "platform/posix/PosixProcesses.h"

class PosixPlatform : public Platform {
  public:
    std::unique_ptr<FolderWatch> watchFolders() override { return InotifyWatch::create(); }
    ProcessStart* processes() override { return &processes_; }

  private:
    PosixProcesses processes_;
};

// What the native platforms (the SDL window, the headless twin) build on here.
using NativePlatform = PosixPlatform;
