// Running programs with CreateProcessW: the arguments quoted into one command line, the
// standard output dropped, the error output read back through a pipe.
#pragma once

#include "game/ProcessStart.h"

class WindowsProcesses : public ProcessStart {
  public:
    Outcome run(const std::vector<std::string>& args) override;
};
