// Screenshot names and writing: the screenshots folder is opened without following a
// link (it lies in the data folder, which may be the game's own), and each picture is
// written through the file-replace helper, so a failure leaves no empty file.
#include "platform/sdl/ScreenshotFile.h"

#include "common/FileReplace.h"
#include "common/FolderFile.h"
#include "raster/PngWriter.h"

std::string screenshotName(std::time_t when, int sameSecond) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &when);
#else
    localtime_r(&when, &local);
#endif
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
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const size_t slash = trimmed.rfind('/');
    // The folder above is the player's (or the game folder the player named).
    const FolderFile parent =
        openFolderPath(slash == std::string::npos ? "." : trimmed.substr(0, slash + 1));
    if (!parent) return {};
    const FolderFile shots = openSubfolder(parent.fd.get(), trimmed.substr(slash + 1), true);
    if (!shots) {
        if (isRefusal(shots.fault)) tellRefused(trimmed, shots);
        return {};
    }
    std::string bytes;
    if (!encodePng(frame, bytes)) return {};
    const std::time_t now = std::time(nullptr);
    // Two screenshots within one second get numbered names instead of replacing.
    for (int n = 1; n < 1000; ++n) {
        const std::string name = screenshotName(now, n);
        if (lookInFolder(shots.fd.get(), name).fault != FileFault::Missing) continue;
        return replaceFileAt(shots.fd.get(), name, bytes) ? folder + name : std::string();
    }
    return {};
}
