// Screenshot names and writing.
#include "framework/ScreenshotFile.h"

#include <sys/stat.h>

#include <cerrno>

#include "framework/PngWriter.h"

// Builds names from the local time and saves frames under them: the file system decides which
// number is free, as each candidate name is looked up before the PNG is written.
std::string screenshotName(std::time_t when, int sameSecond) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    std::string name = text;
    if (sameSecond > 1) {
        name += '-';
        name += std::to_string(sameSecond);
    }
    return name + ".png";
}

std::string saveScreenshot(const std::string& folder, const Surface& frame) {
    // A folder that already exists reports EEXIST and counts as success; only the last part of the
    // path is created.
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return {};
    const std::time_t now = std::time(nullptr);
    // Two screenshots within one second get numbered names instead of replacing.
    for (int n = 1; n < 1000; ++n) {
        const std::string path = folder + screenshotName(now, n);
        struct stat st {};
        if (stat(path.c_str(), &st) == 0) continue;
        // A failed write ends the search with an empty path.
        return writePng(path, frame) ? path : std::string();
    }
    return {};
}
