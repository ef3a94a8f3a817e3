// Raster benchmark: sprite blits (keyed, blended, stretched, rotated), rectangle and
// circle fills on 240x320 and 1920x1080 RGB565 targets, in Mpixels/s (median of
// repeated runs), each beside SDL2's software blitter (plain and RLE surfaces) or
// software renderer working on the same pixels; then the blits once per kernel table.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "raster/Raster.h"
#include "raster/RasterKernels.h"
#include "raster/RasterRotation.h"

namespace {

constexpr uint16_t kKey = 0xF81F;
constexpr int kSprite = 32;
constexpr int kBatch = 256;  // Draw calls per timed batch.

// An SDL surface over a raster surface's own pixels, so both draw on the same memory.
SDL_Surface* sdlView(Surface& surface) {
    return SDL_CreateRGBSurfaceWithFormatFrom(surface.memory.get(), surface.width, surface.height,
                                              16, surface.stride, SDL_PIXELFORMAT_RGB565);
}

// A round sprite: a coloured disc whose corners are the key colour.
std::unique_ptr<Surface> makeSprite() {
    auto sprite = Surface::create(kSprite, kSprite);
    sprite->colourKey = kKey;
    for (int y = 0; y < kSprite; ++y) {
        for (int x = 0; x < kSprite; ++x) {
            const int dx = 2 * x + 1 - kSprite, dy = 2 * y + 1 - kSprite;
            const bool inside = dx * dx + dy * dy <= kSprite * kSprite;
            sprite->row(y)[x] =
                inside ? static_cast<uint16_t>((x << 11) | (y << 6) | ((x + y) & 31)) : kKey;
        }
    }
    return sprite;
}

struct Position {
    int x, y;
};

// Fixed pseudo-random positions where a square of `side` fits in the target.
std::vector<Position> positions(int width, int height, int side) {
    std::vector<Position> out;
    uint32_t state = 12345;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int i = 0; i < kBatch; ++i) {
        const int x = static_cast<int>((next() >> 8) % static_cast<uint32_t>(width - side + 1));
        const int y = static_cast<int>((next() >> 8) % static_cast<uint32_t>(height - side + 1));
        out.push_back({x, y});
    }
    return out;
}

// A batch repeated often enough to take about 30 ms.
struct Timed {
    std::function<void()> batch;
    int repeats = 1;
    std::vector<double> rates;  // Mpixels/s of each run.
};

using Clock = std::chrono::steady_clock;

double secondsFor(const Timed& t) {
    const auto start = Clock::now();
    for (int i = 0; i < t.repeats; ++i) t.batch();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void calibrate(Timed& t) {
    t.batch();  // Warm up.
    while (secondsFor(t) < 0.03 && t.repeats < (1 << 20)) t.repeats *= 2;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median Mpixels/s of ours and of SDL's batch (negative when there is none), each
// writing `pixels` pixels. The runs alternate, so that a busy machine slows both alike.
void measure(Timed& ours, Timed* sdl, double pixels, double& oursRate, double& sdlRate) {
    calibrate(ours);
    if (sdl) calibrate(*sdl);
    for (int run = 0; run < 9; ++run) {
        ours.rates.push_back(pixels * ours.repeats / secondsFor(ours) / 1e6);
        if (sdl) sdl->rates.push_back(pixels * sdl->repeats / secondsFor(*sdl) / 1e6);
    }
    oursRate = median(ours.rates);
    sdlRate = sdl ? median(sdl->rates) : -1.0;
}

struct Row {
    std::string operation, size, peer;
    double ours, sdl;  // sdl < 0: no counterpart.
};

// A sprite on SDL's software renderer over `target`, drawn turned by SDL_RenderCopyEx.
struct SdlRenderer {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SdlRenderer(SDL_Surface* target, SDL_Surface* sprite)
        : renderer(SDL_CreateSoftwareRenderer(target)),
          texture(renderer ? SDL_CreateTextureFromSurface(renderer, sprite) : nullptr) {}
    ~SdlRenderer() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
    }
};

void benchSize(int width, int height, std::vector<Row>& rows) {
    auto target = Surface::create(width, height);
    std::fill(target->memory.get(), target->memory.get() + target->byteSize() / 2,
              uint16_t{0x1234});
    auto sprite = makeSprite();
    SDL_Surface* sdlTarget = sdlView(*target);
    SDL_Surface* sdlSprite = sdlView(*sprite);
    SDL_Surface* sdlBlended = sdlView(*sprite);
    SDL_SetColorKey(sdlSprite, SDL_TRUE, kKey);
    SDL_SetColorKey(sdlBlended, SDL_TRUE, kKey);
    SDL_SetSurfaceAlphaMod(sdlBlended, 128);
    SDL_SetSurfaceBlendMode(sdlBlended, SDL_BLENDMODE_BLEND);
    // SDL's run-length encoded keyed surface, a copy of its own.
    SDL_Surface* sdlRle = SDL_ConvertSurface(sdlSprite, sdlSprite->format, 0);
    SDL_SetColorKey(sdlRle, SDL_TRUE, kKey);
    SDL_SetSurfaceRLE(sdlRle, 1);
    SdlRenderer sdlRenderer(sdlTarget, sdlSprite);

    DrawState opaque;
    opaque.target = target.get();
    opaque.clip = Rect{0, 0, width, height};
    DrawState blended = opaque;
    blended.alpha = 128;

    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const auto at32 = positions(width, height, kSprite);
    const auto at64 = positions(width, height, 2 * kSprite);
    const auto at16 = positions(width, height, 16);
    const double sprites = kBatch * kSprite * kSprite;

    auto add = [&](const char* name, double pixels, const std::function<void()>& ours,
                   const std::function<void()>& sdl, const char* peer = "SDL_BlitSurface") {
        Timed oursTimed, sdlTimed;
        oursTimed.batch = ours;
        sdlTimed.batch = sdl;
        Row row{name, size, sdl ? peer : "", 0.0, 0.0};
        measure(oursTimed, sdl ? &sdlTimed : nullptr, pixels, row.ours, row.sdl);
        rows.push_back(row);
    };

    const auto keyedBlit = [&] {
        for (const Position& p : at32)
            raster::blit(opaque, p.x, p.y, *sprite, Rect{0, 0, kSprite, kSprite});
    };
    auto sdlBlit = [&](SDL_Surface* image) {
        return [&, image] {
            for (const Position& p : at32) {
                SDL_Rect to{p.x, p.y, kSprite, kSprite};
                SDL_BlitSurface(image, nullptr, sdlTarget, &to);
            }
        };
    };
    add("keyed blit 32x32", sprites, keyedBlit, sdlBlit(sdlSprite), "SDL_BlitSurface keyed");
    add("keyed blit 32x32", sprites, keyedBlit, sdlBlit(sdlRle), "SDL_BlitSurface keyed RLE");
    add(
        "keyed blit 32x32, blending 128", sprites,
        [&] {
            for (const Position& p : at32)
                raster::blit(blended, p.x, p.y, *sprite, Rect{0, 0, kSprite, kSprite});
        },
        sdlBlit(sdlBlended), "SDL_BlitSurface keyed, alpha mod 128");
    add(
        "keyed stretch 32x32 -> 64x64", 4 * sprites,
        [&] {
            for (const Position& p : at64) {
                raster::blitStretched(opaque, Rect{p.x, p.y, p.x + 64, p.y + 64}, *sprite,
                                      Rect{0, 0, kSprite, kSprite});
            }
        },
        [&] {
            for (const Position& p : at64) {
                SDL_Rect to{p.x, p.y, 64, 64};
                SDL_BlitScaled(sdlSprite, nullptr, sdlTarget, &to);
            }
        },
        "SDL_BlitScaled keyed");
    // A 32x32 image turned by 30 degrees covers a 46x46 destination square. Once with
    // the turned picture kept (a sprite drawn again at the same angle), once sampled
    // directly every time.
    const float angle = 30.0f * (static_cast<float>(M_PI) / 180.0f);
    auto rotations = [&](bool keep) {
        return [&, keep] {
            raster::detail::keepRotatedPictures(keep);
            for (const Position& p : at64)
                raster::blitRotated(opaque, p.x + 32, p.y + 32, angle, *sprite);
            raster::detail::keepRotatedPictures(true);
        };
    };
    const auto sdlRotations = [&] {
        // SDL turns clockwise in degrees; the square is the same size either way.
        for (const Position& p : at64) {
            SDL_Rect to{p.x + 16, p.y + 16, kSprite, kSprite};
            SDL_RenderCopyEx(sdlRenderer.renderer, sdlRenderer.texture, nullptr, &to, -30.0,
                             nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(sdlRenderer.renderer);
    };
    add("keyed rotation 32x32 (46x46), kept", kBatch * 46.0 * 46.0, rotations(true), sdlRotations,
        "SDL_RenderCopyEx software");
    add("keyed rotation 32x32 (46x46), direct", kBatch * 46.0 * 46.0, rotations(false),
        sdlRotations, "SDL_RenderCopyEx software");
    add(
        "fillRect whole target", double(width) * height,
        [&] { raster::fillRect(opaque, 0, 0, width, height, 0x4321); },
        [&] { SDL_FillRect(sdlTarget, nullptr, 0x4321); }, "SDL_FillRect");
    add(
        "fillRect 16x16", kBatch * 256.0,
        [&] {
            for (const Position& p : at16)
                raster::fillRect(opaque, p.x, p.y, p.x + 16, p.y + 16, 0x4321);
        },
        [&] {
            for (const Position& p : at16) {
                SDL_Rect to{p.x, p.y, 16, 16};
                SDL_FillRect(sdlTarget, &to, 0x4321);
            }
        },
        "SDL_FillRect");
    add(
        "fillRect 16x16, blending 128", kBatch * 256.0,
        [&] {
            for (const Position& p : at16)
                raster::fillRect(blended, p.x, p.y, p.x + 16, p.y + 16, 0x4321);
        },
        nullptr);
    // Pixels covered by one filled circle of radius 30, counted once on a blank target.
    auto probe = Surface::create(64, 64);
    std::fill(probe->memory.get(), probe->memory.get() + probe->byteSize() / 2, uint16_t{0});
    DrawState probeState;
    probeState.target = probe.get();
    probeState.clip = Rect{0, 0, 64, 64};
    raster::fillCircle(probeState, 32, 32, 30, 0xFFFF);
    const double disc =
        static_cast<double>(std::count(probe->memory.get(), probe->memory.get() + 64 * 64, 0xFFFF));
    add(
        "fillCircle radius 30", kBatch * disc,
        [&] {
            for (const Position& p : at64)
                raster::fillCircle(opaque, p.x + 32, p.y + 32, 30, 0x4321);
        },
        nullptr);

    SDL_FreeSurface(sdlRle);
    SDL_FreeSurface(sdlBlended);
    SDL_FreeSurface(sdlSprite);
    SDL_FreeSurface(sdlTarget);
}

// The processor features the kernel choice looks at.
std::string features() {
    std::string out;
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("sse2")) out += " sse2";
    if (__builtin_cpu_supports("avx2")) out += " avx2";
    if (__builtin_cpu_supports("avx512bw")) out += " avx512bw";
    if (__builtin_cpu_supports("avx512vl")) out += " avx512vl";
#endif
    return out.empty() ? " (none known)" : out;
}

void printRows(const std::vector<Row>& rows) {
    std::printf("%-36s %-10s %10s %10s %8s  %s\n", "operation", "size", "ours Mpx/s", "peer Mpx/s",
                "ratio", "peer");
    for (const Row& row : rows) {
        if (row.sdl < 0) {
            std::printf("%-36s %-10s %10.1f %10s %8s\n", row.operation.c_str(), row.size.c_str(),
                        row.ours, "-", "-");
        } else {
            std::printf("%-36s %-10s %10.1f %10.1f %7.2fx  %s\n", row.operation.c_str(),
                        row.size.c_str(), row.ours, row.sdl, row.ours / row.sdl, row.peer.c_str());
        }
    }
}

// The sprite blits once with each kernel table this machine runs, on a 240x320 target;
// rotations sampled directly.
void kernelTable() {
    namespace detail = raster::detail;
    const detail::KernelChoice chosen = detail::kernelChoice();
    auto target = Surface::create(240, 320);
    std::fill(target->memory.get(), target->memory.get() + target->byteSize() / 2,
              uint16_t{0x1234});
    auto sprite = makeSprite();
    DrawState state;
    state.target = target.get();
    state.clip = Rect{0, 0, 240, 320};
    const auto at = positions(240, 320, 2 * kSprite);
    const float angle = 30.0f * (static_cast<float>(M_PI) / 180.0f);
    std::printf("\n%-10s %14s %14s %14s   (Mpx/s, 240x320)\n", "kernel", "keyed blit",
                "blending 128", "rotation");
    for (detail::KernelChoice choice : detail::kAllKernelChoices) {
        if (!detail::setKernelChoice(choice)) continue;
        double rates[3];
        for (int i = 0; i < 3; ++i) {
            state.alpha = i == 1 ? 128 : 255;
            Timed t;
            t.batch = [&, i] {
                for (const Position& p : at) {
                    if (i == 2) {
                        raster::detail::keepRotatedPictures(false);
                        raster::blitRotated(state, p.x + 32, p.y + 32, angle, *sprite);
                        raster::detail::keepRotatedPictures(true);
                    } else {
                        raster::blit(state, p.x, p.y, *sprite, Rect{0, 0, kSprite, kSprite});
                    }
                }
            };
            double unused;
            measure(t, nullptr, kBatch * (i == 2 ? 46.0 * 46.0 : kSprite * kSprite), rates[i],
                    unused);
        }
        std::printf("%-10s %14.1f %14.1f %14.1f\n", detail::kernelName(choice), rates[0], rates[1],
                    rates[2]);
    }
    detail::setKernelChoice(chosen);
}

}  // namespace

int main() {
    std::printf("kernel: %s; processor:%s\n\n",
                raster::detail::kernelName(raster::detail::kernelChoice()), features().c_str());
    std::vector<Row> rows;
    benchSize(240, 320, rows);
    benchSize(1920, 1080, rows);
    printRows(rows);
    kernelTable();
    return 0;
}
