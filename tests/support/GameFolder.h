// A temp folder made the executable directory for a test's lifetime (the previous one is
// restored afterwards), so the runtime reads zem.dat and writes userdata/ there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/ExecutableDir.h"
#include "support/TestGame.h"

// A temp folder made the executable directory for the test's lifetime.
class GameFolder {
  public:
    GameFolder() : previous_(executableDirectory()) { setExecutableDirectory(dir_.path()); }
    ~GameFolder() { setExecutableDirectory(previous_); }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;
    const TempDir& dir() const { return dir_; }
    void writeArchive(const std::vector<uint8_t>& bytes) const {
        dir_.write("zem.dat", std::string(bytes.begin(), bytes.end()));
    }

  private:
    TempDir dir_;
    std::string previous_;
};
