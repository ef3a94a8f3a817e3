// The settings file at start-up: a zem.ini of 10,000 to 80,000 keys loaded, read and
// written back as the runtime does, timed per key. Time per key that stays flat as the
// file grows means the work grows linearly.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "storage/IniFile.h"

namespace {
// A file of `keys` entries in one section, in the order a game might have written them.
std::string settingsText(int keys) {
    std::string text = "[startup]\nfps=30\n[scores]\n";
    for (int k = 0; k < keys; ++k)
        text += "player" + std::to_string(k) + "=" + std::to_string(k * 7) + "\n";
    return text;
}

// Milliseconds for one start-up's worth of settings work: open, the start-up reads,
// close (which writes the file back).
double startUpMilliseconds(const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    IniFile ini(path, false);
    ini.open();
    ini.getNumber("startup", "windowswidth", 240);
    ini.getNumber("startup", "fps", 60);
    ini.getString("startup", "ignore_include_void", "", 512);
    ini.close();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}
}  // namespace

int main() {
    char folder[] = "/tmp/zem-bench-settings-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string path = std::string(folder) + "/zem.ini";
    std::printf("%-8s %12s %14s\n", "keys", "start-up ms", "us per key");
    for (const int keys : {10000, 20000, 40000, 80000}) {
        const std::string text = settingsText(keys);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size()) return 1;
        std::fclose(file);
        startUpMilliseconds(path);  // The first rewrite reverses the order; time the next.
        double best = 1e30;
        for (int run = 0; run < 3; ++run) {
            const double ms = startUpMilliseconds(path);
            if (ms < best) best = ms;
        }
        std::printf("%-8d %12.1f %14.3f\n", keys, best, best * 1000.0 / keys);
    }
    unlink(path.c_str());
    rmdir(folder);
    return 0;
}
