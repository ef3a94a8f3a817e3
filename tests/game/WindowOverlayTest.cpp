// What the window draws over the game: why a game cannot start, and the latest script
// error at the foot of the picture, fading a few seconds after it last came. Both are
// drawn over the presented picture only, while the back buffer (what screenshots and
// scripts read) keeps exactly the game's pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/Clock.h"
#include "game/RuntimeApp.h"
#include "graphics/GoldenImage.h"
#include "platform/headless/HeadlessWindow.h"
#include "storage/ExecutableDir.h"
#include "support/TestGame.h"

namespace {
constexpr int kWidth = 96;
constexpr int kHeight = 40;
constexpr uint16_t kBackground = 0x001F;  // bgcolor_3=255

std::unique_ptr<Surface> copyOf(const Surface& picture) {
    auto copy = Surface::create(picture.width, picture.height);
    std::memcpy(copy->bytes(), picture.bytes(), picture.byteSize());
    return copy;
}

struct Shown {
    bool startFailed = false;
    std::unique_ptr<Surface> picture;  // What was presented, when anything was drawn over it.
    bool backBufferPlain = false;      // Every back-buffer pixel is the background colour.

    int inkPixels() const {
        int ink = 0;
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x) ink += picture->row(y)[x] == 0xFFFF;
        return ink;
    }
    // The first row that differs from the background, or the height.
    int firstDrawnRow() const {
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x)
                if (picture->row(y)[x] != kBackground) return y;
        return picture->height;
    }
};

Shown runAndLook(const char* mainScript, unsigned frames, const char* ini = "",
                 bool showErrors = true) {
    TempDir dir;
    dir.write("zem.ini",
              std::string("[startup]\nwindowswidth=96\nwindowsheight=40\nbgcolor_3=255\n") + ini);
    std::string error;
    const bool packed = writeArchive(dir.path() + "zem.dat",
                                     {ArchiveInput{"main.zem", bytesOf(mainScript), false}}, error);
    EXPECT_TRUE(packed) << error;
    const std::string previous = executableDirectory();
    setExecutableDirectory(dir.path());
    VirtualClock clock(1000);
    setActiveClock(&clock);
    Shown shown;
    {
        RuntimeOptions options;
        options.showErrors = showErrors;
        RuntimeApp app(options);
        app.setFrameLimit(frames);
        app.setScreenshotPath(dir.path() + "shot.png");
        HeadlessWindow window;
        EXPECT_EQ(app.run(window), 0);
        shown.startFailed = app.startFailed();
        if (const Surface* picture = window.shownPicture()) shown.picture = copyOf(*picture);
    }
    setActiveClock(nullptr);
    setExecutableDirectory(previous);
    if (const auto image = readPng(dir.path() + "shot.png")) {
        shown.backBufferPlain = image->rgb.size() == size_t{kWidth} * kHeight * 3;
        for (size_t i = 0; i + 2 < image->rgb.size(); i += 3)
            shown.backBufferPlain &=
                image->rgb[i] == 0 && image->rgb[i + 1] == 0 && image->rgb[i + 2] == 0xFF;
    }
    return shown;
}

// The picture a plain background shows with `note` on it at full strength.
std::unique_ptr<Surface> plainWithNote(const std::string& note, const std::string& tail) {
    auto plain = Surface::create(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) plain->row(y)[x] = kBackground;
    HeadlessWindow window;
    window.setNote(note, tail, 256);
    window.present(*plain);
    return copyOf(*window.shownPicture());
}

TEST(WindowOverlay, ReasonIsDrawnOverThePresentedPictureOnly) {
    const Shown failed = runAndLook("x = (1\nend\n", 3);
    EXPECT_TRUE(failed.startFailed);
    ASSERT_TRUE(failed.picture);
    EXPECT_GT(failed.inkPixels(), 100);
    EXPECT_TRUE(failed.backBufferPlain);

    const Shown started = runAndLook("function onmainloop() end", 3);
    EXPECT_FALSE(started.startFailed);
    EXPECT_FALSE(started.picture);
    EXPECT_TRUE(started.backBufferPlain);
}

TEST(WindowOverlay, LatestScriptErrorIsShownAtTheFootWithItsCount) {
    // Frames 2 to 5 call onmainloop, which fails each time.
    const Shown shown = runAndLook("function onmainloop() error('boom') end", 5);
    ASSERT_TRUE(shown.picture);
    EXPECT_TRUE(shown.backBufferPlain);
    EXPECT_GE(shown.firstDrawnRow(), kHeight / 2) << "the note belongs at the foot";
    const auto expected = plainWithNote("main.zem:1: boom", "(4 times)");
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(shown.picture->row(y)[x], expected->row(y)[x]) << "pixel " << x << "," << y;
}

TEST(WindowOverlay, ErrorNoteFadesWithoutNewErrorsAndCanBeTurnedOff) {
    struct Case {
        const char* name;
        const char* script;
        unsigned frames;
        bool showErrors;
        int shown;  // -1: nothing drawn over the picture; 0: drawn, fading (no white left);
                    // 1: drawn solid.
    };
    // At 10 frames a second, one error in frame 2: held four seconds, faded over one.
    const char* once = "n = 0 function onmainloop() n = n + 1 if n == 1 then error('once') end end";
    const char* always = "function onmainloop() error('again') end";
    const Case cases[] = {
        {"held", once, 40, true, 1},           {"fading", once, 46, true, 0},
        {"gone", once, 60, true, -1},          {"errors keep it up", always, 60, true, 1},
        {"turned off", always, 60, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown shown = runAndLook(c.script, c.frames, "fps=10\n", c.showErrors);
        EXPECT_TRUE(shown.backBufferPlain);
        if (c.shown < 0) {
            EXPECT_FALSE(shown.picture);
            continue;
        }
        ASSERT_TRUE(shown.picture);
        EXPECT_GE(shown.firstDrawnRow(), kHeight / 2);
        if (c.shown == 0)
            EXPECT_EQ(shown.inkPixels(), 0);
        else
            EXPECT_GT(shown.inkPixels(), 20);
    }
}
}  // namespace
