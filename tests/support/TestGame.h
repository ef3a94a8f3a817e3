// A tiny game for script-level tests: archive entries and files in a temp folder, run
// headless in-process with the real runtime, the log lines collected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zempack/ArchiveWriter.h"

std::vector<uint8_t> bytesOf(const std::string& text);

// A zem.dat whose main.zem is stored compressed, its stream then overwritten with bytes
// that do not expand.
std::string archiveWithDamagedMain();

// A fresh temp folder, removed with its contents at the end of the scope.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Writes a file below the folder, creating parent folders.
    void write(const std::string& relative, const std::string& bytes) const;
    // The file's bytes; empty when missing.
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;

  private:
    std::string path_;
};

struct RunResult {
    int exitCode = 0;
    std::vector<std::string> log;
    bool has(const std::string& line) const;
    int count(const std::string& line) const;
    // The lines that start with `prefix`, in order.
    std::vector<std::string> startingWith(const std::string& prefix) const;
    std::string text() const;
};

class TestGame {
  public:
    TestGame() = default;
    void addEntry(const std::string& name, const std::string& bytes, bool compress = false);
    void addEntry(const std::string& name, const std::vector<uint8_t>& bytes,
                  bool compress = false);
    void setMain(const std::string& script) { addEntry("main.zem", script); }
    void setIni(const std::string& text) { dir_.write("zem.ini", text); }
    const TempDir& dir() const { return dir_; }
    // Runs in a real SDL window instead (tests set SDL_VIDEODRIVER=dummy).
    void setWindowed(bool windowed) { windowed_ = windowed; }

    // Packs the entries into zem.dat and runs the runtime headless for `frames` frames.
    RunResult run(unsigned frames, const std::string& events = "",
                  const std::vector<std::string>& extraArgs = {});

  private:
    TempDir dir_;
    std::vector<ArchiveInput> entries_;
    bool windowed_ = false;
};
