// Screenshots on disk: the picture reads back to the same pixels, a screenshots folder
// that is a link leads nowhere, and a write that fails leaves no file behind.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

#include "graphics/GoldenImage.h"
#include "platform/sdl/ScreenshotFile.h"
#include "raster/PngWriter.h"
#include "raster/Surface.h"
#include "support/TestGame.h"

namespace {
// A 3 x 2 picture of pure colours, which RGB565 holds exactly.
std::unique_ptr<Surface> picture() {
    auto surface = Surface::create(3, 2);
    const uint16_t colours[] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0xFFE0};
    for (int i = 0; i < 6; ++i) surface->row(i / 3)[i % 3] = colours[i];
    return surface;
}

TEST(ScreenshotFile, SavedPictureReadsBackAndNamesDoNotCollide) {
    TempDir dir;
    const auto frame = picture();
    const std::string first = saveScreenshot(dir.path() + "screenshots/", *frame);
    const std::string second = saveScreenshot(dir.path() + "screenshots/", *frame);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    const auto image = readPng(first);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->rgb, (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255,  //
                                                255, 255, 255, 0, 0, 0, 255, 255, 0}));
}

TEST(ScreenshotFile, ALinkedScreenshotsFolderIsNotFollowed) {
    TempDir dir;
    dir.write("outside/.keep", "");
    ASSERT_EQ(symlink((dir.path() + "outside").c_str(), (dir.path() + "screenshots").c_str()), 0);
    EXPECT_EQ(saveScreenshot(dir.path() + "screenshots/", *picture()), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() + "outside"), {}), 1);
}

// Writes fail beyond 100 bytes in a child, as on a full disk: neither way of saving
// leaves an empty or cut file.
TEST(ScreenshotFile, AFailedWriteLeavesNoFile) {
    TempDir dir;
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        const auto frame = Surface::create(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) frame->row(y)[x] = static_cast<uint16_t>(x * 977 + y * 31);
        const bool written = writePng(dir.path() + "shot.png", *frame);
        const bool saved = !saveScreenshot(dir.path() + "screenshots/", *frame).empty();
        _exit(written || saved ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a failed write answered true";
    EXPECT_FALSE(dir.exists("shot.png"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() + "screenshots"), {}),
              0);
}
}  // namespace
