// A screenshot of a 4096 x 4096 screen: the runtime's PNG encoder at the effort
// screenshots use beside libpng's default settings (every filter tried per row,
// compression level 6), as screenshots were written before, on the same pixels; both
// files are read back to check they hold the screen's pixels.
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/Colour.h"
#include "raster/PngWriter.h"
#include "raster/Surface.h"

namespace {
constexpr int kSide = 4096;

// A screen as a game draws one: a sky shaded row by row, a ground of 16 x 16 tiles in a
// few designs with detail in each, and a corner of noise (a photograph, say); with
// `noisy` noise everywhere, the hardest screen to pack.
void drawScene(Surface& screen, bool noisy) {
    uint32_t noise = 12345;
    for (int y = 0; y < screen.height; ++y) {
        uint16_t* row = screen.row(y);
        for (int x = 0; x < screen.width; ++x) {
            uint16_t pixel;
            if (y < screen.height / 3) {
                pixel = packColour(40, 80 + y * 100 / screen.height, 200);
            } else {
                const unsigned design = ((x / 16) * 7 + (y / 16) * 13) % 5;
                const int u = x % 16, v = y % 16;
                const bool edge = u == 0 || v == 0;
                const unsigned speck =
                    (static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u) >>
                    28;
                pixel = edge ? packColour(30, 30, 30)
                             : packColour(60 + 30 * design + speck, 120 + ((u ^ v) & 3) * 8, 40);
            }
            if (noisy || (x >= 3072 && y >= 3072)) {
                noise = noise * 1664525u + 1013904223u;
                pixel = static_cast<uint16_t>(noise >> 16);
            }
            row[x] = pixel;
        }
    }
}

// Whether the PNG holds the screen's pixels, each channel widened as the writer does.
bool readsBack(const unsigned char* bytes, size_t size, const Surface& screen) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
    if (static_cast<int>(image.width) != screen.width) return false;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const Rgb8 c = unpackColour(screen.row(y)[x]);
            const png_byte* p = pixels.data() + (static_cast<size_t>(y) * screen.width + x) * 3;
            if (p[0] != c.red || p[1] != c.green || p[2] != c.blue) return false;
        }
    }
    return true;
}

template <typename Work>
double bestSeconds(int runs, Work work) {
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds < best) best = seconds;
    }
    return best;
}
}  // namespace

int main() {
    const auto screen = Surface::create(kSide, kSide);
    if (!screen) return 1;
    std::printf("%d x %d screenshot      %10s %10s %12s\n", kSide, kSide, "seconds", "MiB",
                "reads back");
    bool allBack = true;
    for (const bool noisy : {false, true}) {
        drawScene(*screen, noisy);
        std::string fast, defaults;
        const double fastSeconds = bestSeconds(3, [&] { encodePng(*screen, fast); });
        const double defaultSeconds =
            bestSeconds(1, [&] { encodePng(*screen, defaults, PngEffort::Small); });
        const bool fastBack =
            readsBack(reinterpret_cast<const unsigned char*>(fast.data()), fast.size(), *screen);
        const bool defaultBack = readsBack(reinterpret_cast<const unsigned char*>(defaults.data()),
                                           defaults.size(), *screen);
        allBack = allBack && fastBack && defaultBack;
        std::printf("%s\n", noisy ? "noise everywhere" : "game scene");
        std::printf("  runtime's encoder     %10.3f %10.1f %12s\n", fastSeconds,
                    fast.size() / 1048576.0, fastBack ? "same pixels" : "DIFFERS");
        std::printf("  before: libpng default%10.3f %10.1f %12s\n", defaultSeconds,
                    defaults.size() / 1048576.0, defaultBack ? "same pixels" : "DIFFERS");
    }
    return allBack ? 0 : 1;
}
