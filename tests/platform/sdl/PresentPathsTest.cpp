// The window's own scaler on the offscreen video driver, against what SDL's renderer
// shows: the renderer uploads the picture converted by SDL (SDL_ConvertPixels to
// XRGB8888) and a GPU copies it with nearest sampling at pixel centres, black around it.
// The window's pixels match that at whole scales, letterboxed, scaled down, fullscreen
// and with the overlay text, and at 1× match SDL's software renderer itself (which
// spreads colours differently once it scales). The own scaler makes no renderer, and the
// default takes it where the renderer draws on the processor.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowScale.h"
#include "raster/RasterGrid.h"
#include "raster/WidePicture.h"
#include "support/OffscreenVideo.h"

namespace {
enum class Change { None, Resize, Fullscreen };
struct Case {
    const char* name;
    int scale;
    Change change;
    int width, height;  // The size resized to.
    bool overlay;
};

SDL_Window* windowTitled(const char* title) {
    for (Uint32 id = 1; id < 1024; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id);
            w && std::string(title) == SDL_GetWindowTitle(w))
            return w;
    return nullptr;
}

struct Shown {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // Colour only: the pad byte is the window system's.
    bool madeRenderer = false;
};

// What the window shows after `picture` was presented before and after the change.
Shown shownPixels(PresentPath path, const Case& c, const Surface& picture) {
    SdlWindowOptions options;
    options.scale = c.scale;
    options.present = path;
    SdlWindow window(options);
    Shown shown;
    if (!window.create("present paths", picture.width, picture.height)) return shown;
    SDL_Window* sdl = windowTitled("present paths");
    if (!sdl) return shown;
    if (c.overlay) window.setOverlayText("cannot start");
    window.present(picture);
    if (c.change == Change::Resize) SDL_SetWindowSize(sdl, c.width, c.height);
    if (c.change == Change::Fullscreen) window.setFullscreen(true);
    window.pollEvents([](const InputEvent&) {});
    window.present(picture);
    shown.madeRenderer = SDL_GetRenderer(sdl) != nullptr;
    const SDL_Surface* image = SDL_GetWindowSurface(sdl);
    if (!image || image->format->BytesPerPixel != 4) return shown;
    shown.width = image->w;
    shown.height = image->h;
    for (int y = 0; y < image->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w; ++x) shown.pixels.push_back(row[x] & 0xFFFFFF);
    }
    return shown;
}

// The GPU path's picture in a window of that size: SDL's conversion, centre sampling.
std::vector<uint32_t> rendererPicture(const Surface& picture, int width, int height) {
    std::vector<uint32_t> wide(static_cast<size_t>(picture.width) * picture.height);
    SDL_ConvertPixels(picture.width, picture.height, SDL_PIXELFORMAT_RGB565, picture.bytes(),
                      picture.stride, SDL_PIXELFORMAT_RGB888, wide.data(), picture.width * 4);
    std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0);
    const PictureRect place = fitPicture(width, height, picture.width, picture.height);
    for (int y = 0; y < place.height; ++y)
        for (int x = 0; x < place.width; ++x)
            out[(place.y + y) * width + place.x + x] =
                wide[sampledPixel(y, place.height, picture.height) * picture.width +
                     sampledPixel(x, place.width, picture.width)] &
                0xFFFFFF;
    return out;
}

size_t differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
    return count + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}
}  // namespace

TEST(PresentPaths, OwnScalerShowsWhatTheRendererShows) {
    useOffscreenVideo();
    auto picture = Surface::create(24, 20);
    ASSERT_NE(picture, nullptr);
    Random random(7);
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) picture->row(y)[x] = random.colour();
    picture->row(0)[0] = 0xFFFF;  // White, whose green the upload leaves at 254.
    const Case cases[] = {
        {"1x", 1, Change::None, 0, 0, false},
        {"3x", 3, Change::None, 0, 0, false},
        {"5x", 5, Change::None, 0, 0, false},
        {"letterboxed", 2, Change::Resize, 100, 45, false},
        {"below 1x", 2, Change::Resize, 17, 30, false},
        {"fullscreen", 1, Change::Fullscreen, 0, 0, false},
        {"overlay at 1x", 1, Change::None, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown own = shownPixels(PresentPath::kSoftware, c, *picture);
        ASSERT_FALSE(own.pixels.empty());
        EXPECT_FALSE(own.madeRenderer);
        if (c.scale == 1 && c.change == Change::None) {
            const Shown renderer = shownPixels(PresentPath::kGpu, c, *picture);
            EXPECT_TRUE(renderer.madeRenderer);
            EXPECT_EQ(differing(own.pixels, renderer.pixels), 0u);
        }
        if (!c.overlay) {
            EXPECT_EQ(differing(own.pixels, rendererPicture(*picture, own.width, own.height)), 0u)
                << "of " << own.pixels.size() << " pixels";
        }
    }
}

TEST(PresentPaths, DefaultDrawsItselfWhereTheRendererIsSoftware) {
    useOffscreenVideo();  // SDL's software renderer.
    SdlWindow window;
    ASSERT_TRUE(window.create("present paths", 8, 4));
    EXPECT_TRUE(window.presentsInSoftware());
    window.destroy();
    SdlWindowOptions gpu;
    gpu.present = PresentPath::kGpu;
    SdlWindow asked(gpu);
    ASSERT_TRUE(asked.create("present paths", 8, 4));
    EXPECT_FALSE(asked.presentsInSoftware());
}
