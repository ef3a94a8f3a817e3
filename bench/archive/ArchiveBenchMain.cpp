// bench_archive: the archive tool's peak memory, then archive lookups, in a scratch
// folder removed at the end.
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "bench/archive/ArchiveBench.h"

bool writeBenchFile(const std::string& folder, const std::string& name,
                    const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(folder);
    std::ofstream file(folder + name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--whole-in-memory") == 0)
        return packWholeInMemory(argc, argv);
    char folder[] = "/tmp/zem-bench-archive-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string scratch = std::string(folder) + "/";
    // The tool's memory first, while this process is still small.
    const bool packed = benchPackMemory(scratch, argv[0]);
    const bool loaded = benchArchiveLoads(scratch);
    std::filesystem::remove_all(folder);
    return loaded && packed ? 0 : 1;
}
