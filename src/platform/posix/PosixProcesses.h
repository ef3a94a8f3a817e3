// Running programs with posix_spawn, their error output read back through a pipe.
#pragma once

#include "game/ProcessStart.h"

class PosixProcesses : public ProcessStart {
  public:
    Outcome run(const std::vector<std::string>& args) override;
};
