// Soak benchmark: the game of bench/soak (every resource kind loaded and destroyed,
// drawing, sounds and music, user files and settings opened and closed) packed with
// the demo's assets and run headless in-process for many frames. Prints resident
// memory and open descriptors after frame 1,000 and after the last frame, which stay
// flat when nothing leaks, and the number of error lines the game caused.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/Clock.h"
#include "common/LogSink.h"
#include "game/RuntimeApp.h"
#include "platform/headless/HeadlessWindow.h"
#include "storage/ExecutableDir.h"
#include "zempack/ArchiveWriter.h"
#include "zempack/PackInputs.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kFirstSample = 1000;

struct Usage {
    double residentMiB = 0;
    int descriptors = 0;
};

Usage measure() {
    Usage usage;
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    usage.residentMiB = static_cast<double>(resident) * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
    std::error_code code;
    for (fs::directory_iterator it("/proc/self/fd", code), end; !code && it != end;
         it.increment(code))
        ++usage.descriptors;
    --usage.descriptors;  // The listing's own descriptor.
    return usage;
}

// The headless window, taking the figures after a frame has been presented.
class SamplingWindow : public HeadlessWindow {
  public:
    explicit SamplingWindow(unsigned lastFrame) : lastFrame_(lastFrame) {}
    void present(const Surface&) override {
        ++presented_;
        if (presented_ == kFirstSample) first = measure();
        if (presented_ == lastFrame_) last = measure();
    }
    Usage first, last;

  private:
    unsigned lastFrame_;
    unsigned presented_ = 0;
};

// Packs the soak scripts and the demo's pictures, font, sounds, music and text.
bool packGame(const fs::path& folder, std::string& error) {
    const fs::path source(ZEM_SOURCE_DIR);
    std::vector<std::string> inputs = {(source / "bench/soak/main.zem").string(),
                                       (source / "bench/soak/part.zem").string()};
    for (const char* asset :
         {"ship.png", "star.png", "tiles.png", "digits.png", "DejaVuSans-Bold.ttf", "catch.wav",
          "miss.wav", "music.mod", "levels.txt"})
        inputs.push_back((source / "examples/demo" / asset).string());
    std::vector<ArchiveInput> entries;
    return collectEntries(inputs, PackOptions{}, entries, error) &&
           writeArchive((folder / "zem.dat").string(), entries, error);
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned frames =
        argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 100000;
    if (frames < kFirstSample) {
        std::fprintf(stderr, "bench_soak: run at least %u frames\n", kFirstSample);
        return 2;
    }
    std::string pattern = (fs::temp_directory_path() / "zem-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "bench_soak: cannot make a temp folder\n");
        return 1;
    }
    const fs::path folder(pattern);
    std::string error;
    if (!packGame(folder, error)) {
        std::fprintf(stderr, "bench_soak: %s\n", error.c_str());
        fs::remove_all(folder);
        return 1;
    }
    setExecutableDirectory(folder.string());

    long errors = 0;
    std::string firstError;
    setLogSink([&](std::string_view line) {
        if (line.substr(0, 3) != "ERR") return;
        if (errors++ == 0) firstError = line;
    });
    VirtualClock clock(1000);
    setActiveClock(&clock);
    const auto start = std::chrono::steady_clock::now();
    SamplingWindow window(frames);
    int code = 0;
    {
        RuntimeOptions options;
        RuntimeApp app(options);
        app.setFrameLimit(frames);
        code = app.run(window);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    setActiveClock(nullptr);
    setLogSink({});
    fs::remove_all(folder);

    std::printf("soak: %u frames in %.1f s (exit code %d)\n", frames, seconds, code);
    std::printf("soak: after frame %6u: resident %7.1f MiB, %3d open descriptors\n", kFirstSample,
                window.first.residentMiB, window.first.descriptors);
    std::printf("soak: after frame %6u: resident %7.1f MiB, %3d open descriptors\n", frames,
                window.last.residentMiB, window.last.descriptors);
    std::printf("soak: %ld error lines%s%s\n", errors, errors ? ", the first: " : "",
                firstError.c_str());
    return code == 0 && errors == 0 ? 0 : 1;
}
