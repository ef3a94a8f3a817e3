// The whole-scene benchmark: main.zem run headless by the runtime at 240x320 and
// 1280x720, timed as (time(N2) - time(N1)) / (N2 - N1) so that start-up drops out,
// beside the same scene in C on SDL2 surfaces (plain and RLE); then 20 cached TrueType
// lines beside SDL2_ttf, an off-screen line beside measuring it, and start-up beside
// /bin/true. Everything runs in one process run and prints one table.
#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScenePeer.h"
#include "raster/Display.h"
#include "raster/RasterKernels.h"
#include "storage/ExecutableDir.h"
#include "text/TtfFont.h"
#include "zempack/ArchiveWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A game folder with zem.ini and zem.dat.
fs::path makeGame(const fs::path& root, const std::string& name, const std::string& ini,
                  const std::vector<ArchiveInput>& entries) {
    const fs::path dir = root / name;
    fs::create_directories(dir);
    writeText(dir / "zem.ini", ini);
    std::string error;
    if (!writeArchive((dir / "zem.dat").string(), entries, error)) {
        std::fprintf(stderr, "bench_scene: %s\n", error.c_str());
        std::exit(1);
    }
    return dir;
}

// The screen size, and fps=1001: no wait between frames.
std::string sceneIni(int width, int height) {
    return "[startup]\nwindowswidth=" + std::to_string(width) +
           "\nwindowsheight=" + std::to_string(height) + "\nfps=1001\n";
}

// Runs a program to its end with its output discarded; the wall time in seconds.
double runProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "bench_scene: cannot run %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double elapsed = seconds(start);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_scene: %s failed\n", argv[0]);
        std::exit(1);
    }
    return elapsed;
}

double runGame(const std::string& zem, const fs::path& game, int frames) {
    return runProgram({zem, "--headless", "--frames", std::to_string(frames), game.string()});
}

// The runtime's side: N1 = 30 frames, and N2 sized by a probe so that the difference
// takes about a second; each round runs both once, and the best times count.
struct RuntimeRate {
    std::string zem;
    fs::path game;
    int n1 = 30, extra = 100;
    double best1 = 1e9, best2 = 1e9;

    void size() {
        const double probe = runGame(zem, game, n1 + 100) - runGame(zem, game, n1);
        extra = std::clamp(static_cast<int>(100 / std::max(probe, 1e-3)), 100, 20000);
    }
    void round() {
        best1 = std::min(best1, runGame(zem, game, n1));
        best2 = std::min(best2, runGame(zem, game, n1 + extra));
    }
    double fps() const { return extra / std::max(best2 - best1, 1e-9); }
};

// The C peer's side: a batch of frames sized to take about 0.3 s after a warm-up; each
// round times one batch, and the best rate counts.
struct PeerRate {
    std::unique_ptr<ScenePeer> peer;
    int t = 0, frames = 50;
    double best = 0;

    PeerRate(int width, int height, bool rle)
        : peer(ScenePeer::create(width, height, kFontPath, rle)) {
        if (!peer) {
            std::fprintf(stderr, "bench_scene: the SDL2 peer cannot start: %s\n", SDL_GetError());
            std::exit(1);
        }
        for (; t < 30; ++t) peer->frame(t);
        for (;;) {
            const auto start = Clock::now();
            for (int k = 0; k < frames; ++k) peer->frame(t + k);
            if (seconds(start) > 0.3) break;
            frames *= 2;
        }
    }
    void round() {
        const auto start = Clock::now();
        for (int k = 0; k < frames; ++k) peer->frame(t++);
        best = std::max(best, frames / seconds(start));
    }
};

// The runtime and both peers take turns, so that a change in the machine's load falls
// on all three alike.
struct SceneRates {
    double runtime = 0, plain = 0, rle = 0;
};

SceneRates sceneRates(const std::string& zem, const fs::path& game, int width, int height) {
    RuntimeRate runtime{zem, game};
    runtime.size();
    PeerRate plain(width, height, false), rle(width, height, true);
    for (int r = 0; r < 5; ++r) {
        runtime.round();
        plain.round();
        rle.round();
    }
    return {runtime.fps(), plain.best, rle.best};
}

// Calls `work` in growing batches until one takes 0.3 s; the best rate of three.
template <typename Work>
double callsPerSecond(Work work) {
    int calls = 1;
    for (;;) {
        const auto start = Clock::now();
        for (int k = 0; k < calls; ++k) work(k);
        if (seconds(start) > 0.3) break;
        calls *= 2;
    }
    double best = 0;
    for (int r = 0; r < 3; ++r) {
        const auto start = Clock::now();
        for (int k = 0; k < calls; ++k) work(k);
        best = std::max(best, calls / seconds(start));
    }
    return best;
}

std::string sceneLine(int j, int t) {
    char line[64];
    std::snprintf(line, sizeof line, "LINE %02d FRAME %06d SCORE %07d", j, t,
                  (t * 37 + j * 1001) % 10000000);
    return line;
}

struct TextFigures {
    double runtime = 0, peer = 0;         // 20-line frames per second.
    double offScreen = 0, measuring = 0;  // Long lines per second.
};

// The runtime's TrueType engine drawing the scene's 20 lines from its glyph cache, beside
// SDL2_ttf rendering and blitting them; and a long line drawn wholly off-screen beside
// the same line measured.
TextFigures textFigures(const fs::path& root) {
    TextFigures figures;
    const fs::path dir = makeGame(root, "text", sceneIni(240, 320),
                                  {{"DejaVuSans.ttf", fileBytes(kFontPath), true}});
    setExecutableDirectory(dir.string() + "/");
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    {
        TtfFont font(library);
        auto display = Display::create(240, 320);
        if (!font.loadFace("DejaVuSans.ttf") || !display) {
            std::fprintf(stderr, "bench_scene: the runtime's font engine cannot start\n");
            std::exit(1);
        }
        font.setSize(12, 0, 0xFFFF);
        figures.runtime = callsPerSecond([&](int t) {
            for (int j = 0; j < 20; ++j) {
                const std::string line = sceneLine(j, t);
                font.drawText(display.get(), 4, 14 + j * 15, line.c_str(), line.size());
            }
        });
        const std::string longLine(1000000, 'W');
        figures.offScreen = callsPerSecond(
            [&](int) { font.drawText(display.get(), 4, -100, longLine.c_str(), longLine.size()); });
        figures.measuring = callsPerSecond(
            [&](int) { font.drawText(nullptr, 0, 0, longLine.c_str(), longLine.size()); });
    }
    FT_Done_FreeType(library);
    auto peer = ScenePeer::create(240, 320, kFontPath, false);
    if (!peer) std::exit(1);
    figures.peer = callsPerSecond([&](int t) { peer->text(t); });
    return figures;
}

struct Startup {
    double runtime = 0, truth = 0;  // Milliseconds per start, median.
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// An empty game (an empty main.zem and an empty zem.ini, which start-up writes back
// unchanged) run for its first frame, beside /bin/true, alternately.
Startup startup(const std::string& zem, const fs::path& root) {
    const fs::path game = makeGame(root, "empty", "", {{"main.zem", {}, false}});
    std::vector<double> runtime, truth;
    for (int r = 0; r < 200; ++r) {
        runtime.push_back(runGame(zem, game, 1) * 1000);
        truth.push_back(runProgram({"/bin/true"}) * 1000);
    }
    return {median(runtime), median(truth)};
}

std::string cpuFeatures() {
    std::string out;
    const auto add = [&out](bool has, const char* name) {
        if (has) out += std::string(out.empty() ? "" : " ") + name;
    };
    add(__builtin_cpu_supports("sse2"), "sse2");
    add(__builtin_cpu_supports("avx2"), "avx2");
    add(__builtin_cpu_supports("avx512bw"), "avx512bw");
    add(__builtin_cpu_supports("avx512vl"), "avx512vl");
    return out;
}
}  // namespace

int main(int argc, char** argv) {
    const fs::path self = fs::canonical("/proc/self/exe").parent_path();
    const std::string zem = argc > 1 ? argv[1] : (self / "zem").string();
    if (!fs::exists(zem) || !fs::exists(kFontPath)) {
        std::fprintf(stderr, "usage: bench_scene [PATH_TO_ZEM] (needs %s)\n", kFontPath);
        return 2;
    }
    char scratch[] = "/tmp/zem-scene-XXXXXX";
    if (!mkdtemp(scratch)) return 1;
    const fs::path root = scratch;

    const std::vector<ArchiveInput> scene = {
        {"main.zem", fileBytes(ZEM_SCENE_SCRIPT), true},
        {"DejaVuSans.ttf", fileBytes(kFontPath), true},
    };
    std::printf("whole scene, frames per second (ratios: runtime / peer)\n");
    std::printf("%-10s %10s %10s %10s %9s %9s\n", "size", "runtime", "SDL2", "SDL2 RLE", "x SDL2",
                "x RLE");
    const int sizes[][2] = {{240, 320}, {1280, 720}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        const fs::path game = makeGame(root, "scene" + std::to_string(w), sceneIni(w, h), scene);
        const SceneRates rates = sceneRates(zem, game, w, h);
        std::printf("%4dx%-5d %10.1f %10.1f %10.1f %8.2fx %8.2fx\n", w, h, rates.runtime,
                    rates.plain, rates.rle, rates.runtime / rates.plain, rates.runtime / rates.rle);
    }

    const TextFigures text = textFigures(root);
    std::printf("\ncached TrueType text, 20 lines of 12 px (frames per second)\n");
    std::printf("  runtime %10.1f   SDL2_ttf %10.1f   %6.2fx\n", text.runtime, text.peer,
                text.runtime / text.peer);
    std::printf("a 10^6-character line off-screen, per second\n");
    std::printf("  drawn   %10.2f   measured %10.2f   %6.2fx\n", text.offScreen, text.measuring,
                text.offScreen / text.measuring);

    const Startup start = startup(zem, root);
    std::printf("\nstart-up to the first frame, empty game, headless (median ms)\n");
    std::printf("  runtime %8.2f   /bin/true %8.2f   runtime's own part %6.2f\n", start.runtime,
                start.truth, start.runtime - start.truth);

    std::printf("\nprocessor: %s; raster and glyph kernels: %s\n", cpuFeatures().c_str(),
                raster::detail::kernelName(raster::detail::kernelChoice()));
    fs::remove_all(root);
    return 0;
}
