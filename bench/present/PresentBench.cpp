// Presenting in a real window, no GPU: CPU time per presented frame and the window's
// start for the runtime's own scaler (--present software), SDL's renderer on the
// system's OpenGL (--present gpu, llvmpipe without a GPU, the way before) and SDL's own
// software renderer (SDL_RENDER_DRIVER=software), side by side in one run. Each way runs
// in a child of its own, three rounds in turn, keeping each one's best. Without DISPLAY
// the bench runs itself under xvfb-run.
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/SdlWindow.h"
#include "raster/Surface.h"

namespace {
constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr int kFrames = 300;

struct Way {
    const char* name;
    const char* option;    // The child's argument.
    const char* renderer;  // SDL_RENDER_DRIVER for it; null: unset.
};
const Way kWays[] = {
    {"own scaler (--present software)", "software", nullptr},
    {"SDL renderer, OpenGL (--present gpu)", "gpu", nullptr},
    {"SDL software renderer", "gpu", "software"},
};

double cpuMs() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double wallMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool openGlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libGLX") != std::string::npos || line.find("_dri.so") != std::string::npos)
            return true;
    return false;
}

// One way in this process: prints "START CPU_PER_FRAME WALL_PER_FRAME GL".
int child(const std::string& option, int scale) {
    SdlWindowOptions options;
    options.scale = scale;
    options.present = option == "gpu" ? PresentPath::kGpu : PresentPath::kSoftware;
    SdlWindow window(options);
    const double started = wallMs();
    if (!window.create("present bench", kWidth, kHeight)) {
        std::fprintf(stderr, "bench_present: %s\n", window.failureReason().c_str());
        return 1;
    }
    const double startMs = wallMs() - started;
    auto picture = Surface::create(kWidth, kHeight);
    if (!picture) return 1;
    auto draw = [&](int frame) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                picture->row(y)[x] = static_cast<uint16_t>((x + frame) * 97 + y * 2053);
    };
    for (int frame = 0; frame < 10; ++frame) {  // Warm-up.
        draw(frame);
        window.present(*picture);
    }
    double cpu = 0, wall = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        draw(frame);
        window.pollEvents([](const InputEvent&) {});
        const double c0 = cpuMs(), w0 = wallMs();
        window.present(*picture);
        cpu += cpuMs() - c0;
        wall += wallMs() - w0;
    }
    std::printf("%.3f %.4f %.4f %d\n", startMs, cpu / kFrames, wall / kFrames, openGlMapped());
    window.destroy();
    return 0;
}

struct Figures {
    double start = 1e9, cpu = 1e9, wall = 1e9;
    bool gl = false;
    bool ran = false;
};

bool runChild(const std::string& self, const Way& way, int scale, Figures& best) {
    if (way.renderer)
        setenv("SDL_RENDER_DRIVER", way.renderer, 1);
    else
        unsetenv("SDL_RENDER_DRIVER");
    const std::string command =
        "'" + self + "' --child " + way.option + " " + std::to_string(scale);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    double start = 0, cpu = 0, wall = 0;
    int gl = 0;
    const bool read = std::fscanf(pipe, "%lf %lf %lf %d", &start, &cpu, &wall, &gl) == 4;
    if (pclose(pipe) != 0 || !read) return false;
    best.ran = true;
    best.start = std::min(best.start, start);
    best.cpu = std::min(best.cpu, cpu);
    best.wall = std::min(best.wall, wall);
    best.gl = gl != 0;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return child(argv[2], std::atoi(argv[3]));
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return 1;
    self[length] = 0;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        if (std::getenv("ZEM_BENCH_UNDER_XVFB")) return 1;  // xvfb-run gave no display.
        setenv("ZEM_BENCH_UNDER_XVFB", "1", 1);
        execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", self, nullptr);
        std::printf("bench_present: no DISPLAY and no xvfb-run: nothing measured\n");
        return 0;
    }
    // Offscreen windows are what the tests use; the bench wants the real window system.
    unsetenv("SDL_VIDEODRIVER");
    std::printf(
        "presenting a %d x %d screen in a real window (DISPLAY=%s), best of 3 rounds "
        "of %d frames\n",
        kWidth, kHeight, display, kFrames);
    for (const int scale : {3, 1}) {
        std::printf("\nat %dx (%d x %d window)\n", scale, kWidth * scale, kHeight * scale);
        std::printf("  %-38s %12s %16s %16s %8s\n", "way", "start (ms)", "CPU/frame (ms)",
                    "wall/frame (ms)", "OpenGL");
        std::vector<Figures> figures(std::size(kWays));
        for (int round = 0; round < 3; ++round)
            for (size_t i = 0; i < std::size(kWays); ++i)
                runChild(self, kWays[i], scale, figures[i]);
        for (size_t i = 0; i < std::size(kWays); ++i) {
            if (!figures[i].ran) {
                std::printf("  %-38s %12s\n", kWays[i].name, "failed");
                continue;
            }
            std::printf("  %-38s %12.1f %16.3f %16.3f %8s\n", kWays[i].name, figures[i].start,
                        figures[i].cpu, figures[i].wall, figures[i].gl ? "loaded" : "no");
        }
        if (figures[0].ran && figures[1].ran && figures[2].ran)
            std::printf("  CPU/frame: OpenGL / own %.1fx, SDL software / own %.1fx\n",
                        figures[1].cpu / figures[0].cpu, figures[2].cpu / figures[0].cpu);
    }
    return 0;
}
