// A screenshot of a 4096 x 4096 screen: the runtime's PNG encoder at the effort
// screenshots use (on as many threads as it takes, and on one), beside libpng with the
// up filter at zlib's fastest level, as screenshots were written before, and libpng's
// default settings (every filter tried per row, level 6), on the same pixels; every
// file is read back to check it holds the screen's pixels.
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/Colour.h"
#include "raster/PngContainer.h"
#include "raster/PngDeflate.h"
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

void appendBytes(png_structp png, png_bytep bytes, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(bytes), length);
}

// The screen through libpng with one filter (each byte less the one above) and zlib's
// fastest level, a row at a time, as the runtime wrote screenshots before.
void encodeWithLibpng(const Surface& screen, std::string& bytes) {
    bytes.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return;
    }
    png_set_write_fn(png, &bytes, appendBytes, nullptr);
    png_set_IHDR(png, info, screen.width, screen.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(screen.width) * 3);
    for (int y = 0; y < screen.height; ++y) {
        widenRow(screen.row(y), screen.width, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

// The runtime's encoder held to `threads` threads.
void encodeOnThreads(const Surface& screen, std::string& bytes, unsigned threads) {
    std::string stream;
    bytes.clear();
    if (deflateRows(screen, stream, threads))
        appendPngFile(screen.width, screen.height, stream, bytes);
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
    std::printf("%d x %d screenshot        %10s %10s %12s\n", kSide, kSide, "seconds", "MiB",
                "reads back");
    bool allBack = true;
    for (const bool noisy : {false, true}) {
        drawScene(*screen, noisy);
        struct Encoder {
            const char* name;
            int runs;
            std::function<void(std::string&)> encode;
        };
        const Encoder encoders[] = {
            {"runtime's encoder", 5, [&](std::string& out) { encodePng(*screen, out); }},
            {"  on one thread", 3, [&](std::string& out) { encodeOnThreads(*screen, out, 1); }},
            {"before: libpng fast", 3, [&](std::string& out) { encodeWithLibpng(*screen, out); }},
            {"libpng default", 1,
             [&](std::string& out) { encodePng(*screen, out, PngEffort::Small); }},
        };
        std::printf("%s\n", noisy ? "noise everywhere" : "game scene");
        for (const Encoder& encoder : encoders) {
            std::string bytes;
            const double seconds = bestSeconds(encoder.runs, [&] { encoder.encode(bytes); });
            const bool back = readsBack(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size(), *screen);
            allBack = allBack && back;
            std::printf("  %-24s%10.3f %10.1f %12s\n", encoder.name, seconds,
                        bytes.size() / 1048576.0, back ? "same pixels" : "DIFFERS");
        }
    }
    // Small screens, where one chunk holds the picture and no thread is started.
    std::printf("small screens, game scene     %10s\n", "ms");
    for (const auto& [width, height] : {std::pair{240, 320}, std::pair{1280, 720}}) {
        const auto small = Surface::create(width, height);
        if (!small) return 1;
        drawScene(*small, false);
        std::string bytes;
        const double runtime = bestSeconds(50, [&] { encodePng(*small, bytes); });
        allBack = allBack && readsBack(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       bytes.size(), *small);
        const double before = bestSeconds(50, [&] { encodeWithLibpng(*small, bytes); });
        std::printf("  %4d x %-4d runtime's encoder %8.3f\n", width, height, runtime * 1000);
        std::printf("  %4d x %-4d before: libpng fast%8.3f\n", width, height, before * 1000);
    }
    return allBack ? 0 : 1;
}
