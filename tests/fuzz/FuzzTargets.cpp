// The table of fuzz targets and the harnesses' common entry.
#include "fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

namespace {
// The replay test needs at least one kept input for each row, and a row for each folder of inputs,
// so change both together.
constexpr FuzzTarget kTargets[] = {
    {"archive", fuzzArchive},
    {"lzo", fuzzLzoEntry},
    {"ini", fuzzIniFile},
    {"events", fuzzEventScript},
    {"restext", fuzzResourceText},
    {"script", fuzzScriptCalls},
    {"image", fuzzImageEntry},
    {"wav", fuzzWav},
    {"mod", fuzzMod},
    {"ttf", fuzzTtfFont},
    {"picture", fuzzPicture},
};
}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const FuzzTarget> fuzzTargets() {
    return kTargets;
}

int runFuzzTarget(std::string (*run)(const uint8_t*, size_t), const uint8_t* data, size_t size) {
    const std::string problem = run(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
