// A game that cannot start shows why over the picture the window presents, while the
// back buffer (what screenshots and scripts read) keeps exactly the runtime's pixels.
#include <gtest/gtest.h>

#include "app/RuntimeApp.h"
#include "common/Clock.h"
#include "common/ExecutableDir.h"
#include "framework/HeadlessWindow.h"
#include "graphics/GoldenImage.h"
#include "support/TestGame.h"

namespace {
// What one short headless run left behind. The defaults stand for "nothing seen": inkPixels stays
// -1 when the window has no shown picture, and backBufferPlain stays false when the screenshot
// can't be read, so a missing PNG fails the test.
struct Shown {
    bool startFailed = false;
    int inkPixels = -1;            // White text pixels in the presented picture; -1: no overlay.
    bool backBufferPlain = false;  // Every back-buffer pixel is the background colour.
};

Shown runAndLook(const char* mainScript) {
    TempDir dir;
    dir.write("zem.ini", "[startup]\nwindowswidth=96\nwindowsheight=40\nbgcolor_3=255\n");
    std::string error;
    // EXPECT rather than ASSERT here, because gtest's ASSERT macros need a function that returns
    // void.
    const bool packed = writeArchive(dir.path() + "zem.dat",
                                     {ArchiveInput{"main.zem", bytesOf(mainScript), false}}, error);
    EXPECT_TRUE(packed) << error;
    const std::string previous = executableDirectory();
    setExecutableDirectory(dir.path());
    VirtualClock clock(1000);
    setActiveClock(&clock);
    Shown shown;
    {
        // The inner block destroys the app and the window before the clock and directory they ran
        // with are put back.
        RuntimeOptions options;
        options.headless = true;
        RuntimeApp app(options);
        app.setFrameLimit(3);
        app.setScreenshotPath(dir.path() + "shot.png");
        HeadlessWindow window;
        // A failed start still ends with exit code 0, so the failure is told by startFailed()
        // instead.
        EXPECT_EQ(app.run(window), 0);
        shown.startFailed = app.startFailed();
        if (const Surface* picture = window.shownPicture()) {
            shown.inkPixels = 0;
            for (int y = 0; y < picture->height; ++y)
                for (int x = 0; x < picture->width; ++x)
                    shown.inkPixels += picture->row(y)[x] == 0xFFFF;
        }
    }
    setActiveClock(nullptr);
    setExecutableDirectory(previous);
    if (const auto image = readPng(dir.path() + "shot.png")) {
        // Exactly 96 * 40 * 3 = 11520 bytes are expected. Checking the size first keeps an empty
        // image from passing, and &= never turns a false back to true.
        shown.backBufferPlain = image->rgb.size() == 96u * 40u * 3u;
        for (size_t i = 0; i + 2 < image->rgb.size(); i += 3)
            shown.backBufferPlain &=
                image->rgb[i] == 0 && image->rgb[i + 1] == 0 && image->rgb[i + 2] == 0xFF;
    }
    return shown;
}

TEST(StartFailureWindow, ReasonIsDrawnOverThePresentedPictureOnly) {
    // The unclosed parenthesis makes the script fail to compile.
    const Shown failed = runAndLook("x = (1\nend\n");
    EXPECT_TRUE(failed.startFailed);
    EXPECT_GT(failed.inkPixels, 100);
    EXPECT_TRUE(failed.backBufferPlain);

    const Shown started = runAndLook("function onmainloop() end");
    EXPECT_FALSE(started.startFailed);
    EXPECT_EQ(started.inkPixels, -1);
    EXPECT_TRUE(started.backBufferPlain);
}
}  // namespace
