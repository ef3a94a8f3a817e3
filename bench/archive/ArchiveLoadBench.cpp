// Loading entries from big archives: every entry of a 2,000-entry archive, the last
// 2,000 of a 10,000-entry one, and its first and last 400, through the runtime's reader
// beside a reader that reopens the file and walks the records for every lookup, as the
// runtime did before it kept an index.
#include "bench/archive/ArchiveBench.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "storage/ExecutableDir.h"
#include "storage/ResourceArchive.h"
#include "zempack/ArchiveWriter.h"

namespace {
constexpr int kImageSide = 32;

std::string entryName(int i) {
    return "pictures/p" + std::to_string(i) + ".img";
}

// An archive of `count` small image entries (16-byte header, 32 x 32 RGB565 pixels,
// each a little different so that they compress differently).
std::vector<uint8_t> imageArchive(int count) {
    std::vector<ArchiveInput> entries;
    entries.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> content(16 + kImageSide * kImageSide * 2);
        content[0] = kImageSide;
        content[4] = kImageSide;
        for (size_t b = 16; b < content.size(); ++b)
            content[b] = static_cast<uint8_t>((b * (i % 17 + 1)) >> 3);
        entries.push_back({entryName(i), std::move(content), true});
    }
    std::vector<uint8_t> archive;
    std::string error;
    buildArchive(entries, archive, error);
    return archive;
}

// The reader as it was: open the file, walk the records to the name, read its bytes.
bool walkedLookup(const std::string& path, const std::string& name, std::vector<uint8_t>& out) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    uint8_t record[48];
    uint8_t header[12];
    bool found = false;
    if (pread(fd, header, 12, 0) == 12) {
        uint32_t end;
        std::memcpy(&end, header + 8, 4);
        uint64_t offset = 12;
        while (offset < end && pread(fd, record, 48, static_cast<off_t>(offset)) == 48) {
            uint32_t packed, size, length;
            std::memcpy(&packed, record + 32, 4);
            std::memcpy(&size, record + 36, 4);
            std::memcpy(&length, record + 40, 4);
            if (std::strncmp(reinterpret_cast<const char*>(record), name.c_str(), 32) == 0) {
                out.resize(record[44] ? packed : size);
                found = pread(fd, out.data(), out.size(), static_cast<off_t>(offset + 48)) ==
                        static_cast<ssize_t>(out.size());
                break;
            }
            if (length < 48) break;
            offset += length;
        }
    }
    close(fd);
    return found;
}

// Milliseconds to look up entries `from` to `to` - 1, counting every miss in `missing`.
template <typename Lookup>
double timeLookups(int from, int to, int& missing, Lookup lookup) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = from; i < to; ++i)
        if (!lookup(entryName(i))) ++missing;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

struct Figures {
    double runtime, walked;
};

// Both readers over entries [from, to) of the archive in `folder`; the runtime's starts
// afresh (the folder reopened), so that building its index is counted.
Figures measure(const std::string& folder, int from, int to, int& missing) {
    setExecutableDirectory(folder);
    Figures figures{};
    figures.runtime = timeLookups(
        from, to, missing, [](const std::string& name) { return readEntry(name).has_value(); });
    std::vector<uint8_t> bytes;
    const std::string path = folder + "zem.dat";
    figures.walked = timeLookups(from, to, missing, [&](const std::string& name) {
        return walkedLookup(path, name, bytes);
    });
    return figures;
}
}  // namespace

bool benchArchiveLoads(const std::string& scratch) {
    const std::string small = scratch + "small/", big = scratch + "big/";
    if (!writeBenchFile(small, "zem.dat", imageArchive(2000)) ||
        !writeBenchFile(big, "zem.dat", imageArchive(10000)))
        return false;
    int missing = 0;
    const Figures all2000 = measure(small, 0, 2000, missing);
    const Figures last2000 = measure(big, 8000, 10000, missing);
    const Figures first400 = measure(big, 0, 400, missing);
    const Figures last400 = measure(big, 9600, 10000, missing);
    std::printf("archive lookups (ms)                      runtime   walk per lookup\n");
    const auto row = [](const char* what, const Figures& f) {
        std::printf("  %-38s %8.1f %12.1f\n", what, f.runtime, f.walked);
    };
    row("2,000 entries of a 2,000-entry archive", all2000);
    row("last 2,000 of a 10,000-entry archive", last2000);
    row("first 400 of the 10,000", first400);
    row("last 400 of the 10,000", last400);
    std::printf(
        "  ratio 10,000 / 2,000 archive: %.2f (walk %.2f); last / first 400: %.2f (walk "
        "%.2f)\n",
        last2000.runtime / all2000.runtime, last2000.walked / all2000.walked,
        last400.runtime / first400.runtime, last400.walked / first400.walked);
    if (missing) std::printf("  %d lookups MISSED\n", missing);
    return missing == 0;
}
