// The archive tool's peak memory (the most resident memory of its process) packing a
// source folder of about 190 MiB, compressed and with --store, beside the tool as it
// was, which held every entry and then the whole archive; both archives must be equal.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/archive/ArchiveBench.h"
#include "zempack/ArchiveWriter.h"
#include "zempack/PackInputs.h"

extern char** environ;

namespace {
constexpr size_t kMiB = size_t{1} << 20;

// 40 files of 4 MiB, text that compresses and noise that does not in turn, and one of
// 24 MiB of noise: the largest entry. Written a MiB at a time, so that this process
// stays small: a spawned child's peak counts its parent's memory until the exec.
bool writeSources(const std::string& folder, size_t& total, size_t& largest) {
    std::filesystem::create_directories(folder);
    uint32_t noise = 99;
    total = largest = 0;
    std::vector<char> chunk(kMiB);
    for (int i = 0; i <= 40; ++i) {
        const size_t size = i == 40 ? 24 * kMiB : 4 * kMiB;
        std::ofstream file(folder + "data" + std::to_string(i) + ".bin", std::ios::binary);
        for (size_t done = 0; done < size; done += kMiB) {
            for (size_t b = 0; b < kMiB; ++b) {
                noise = noise * 1664525u + 1013904223u;
                chunk[b] = i % 2 == 0 ? static_cast<char>("level data, "[b % 12] + (noise >> 31))
                                      : static_cast<char>(noise >> 24);
            }
            file.write(chunk.data(), static_cast<std::streamsize>(kMiB));
        }
        if (!file) return false;
        total += size;
        largest = std::max(largest, size);
    }
    return true;
}

// Runs `args` to its end; the peak resident memory of the process in MiB, or -1.
double peakMiB(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status))
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB.
}

// Whether two files hold the same bytes, read a MiB at a time.
bool sameFiles(const std::string& a, const std::string& b) {
    std::ifstream one(a, std::ios::binary), two(b, std::ios::binary);
    std::vector<char> x(kMiB), y(kMiB);
    while (one && two) {
        one.read(x.data(), static_cast<std::streamsize>(kMiB));
        two.read(y.data(), static_cast<std::streamsize>(kMiB));
        if (one.gcount() != two.gcount() ||
            std::memcmp(x.data(), y.data(), static_cast<size_t>(one.gcount())) != 0)
            return false;
    }
    return !one && !two;
}
}  // namespace

int packWholeInMemory(int argc, char** argv) {
    if (argc < 4) return 2;
    PackOptions options;
    options.compress = std::strcmp(argv[3], "--store") != 0;
    std::vector<ArchiveInput> entries;
    std::string error;
    if (!collectEntries({argv[argc - 1]}, options, entries, error) ||
        !writeArchive(argv[2], entries, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

bool benchPackMemory(const std::string& scratch, const std::string& self) {
    const std::string source = scratch + "source/";
    size_t total = 0, largest = 0;
    if (!writeSources(source, total, largest)) return false;
    const std::string tool = (std::filesystem::path(self).parent_path() / "zempack").string();
    std::printf("zempack peak memory (MiB), %zu MiB of sources, largest entry %zu MiB\n",
                total / kMiB, largest / kMiB);
    std::printf("                          streamed    whole in memory (before)\n");
    bool same = true;
    for (const bool store : {false, true}) {
        std::vector<std::string> streamed = {tool, "create", scratch + "streamed.dat"};
        std::vector<std::string> whole = {self, "--whole-in-memory", scratch + "whole.dat"};
        if (store) {
            streamed.push_back("--store");
            whole.push_back("--store");
        }
        streamed.push_back(source);
        whole.push_back(source);
        const double streamedPeak = peakMiB(streamed);
        const double wholePeak = peakMiB(whole);
        const bool equal = streamedPeak > 0 && wholePeak > 0 &&
                           sameFiles(scratch + "streamed.dat", scratch + "whole.dat");
        same = same && equal;
        std::printf("  %-22s %9.1f %12.1f %s\n", store ? "--store" : "compressed", streamedPeak,
                    wholePeak, equal ? "same bytes" : "ARCHIVES DIFFER");
    }
    return same;
}
