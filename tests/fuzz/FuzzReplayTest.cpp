// Replays every kept fuzz input (tests/fixtures/fuzz/<target>/, each a past find, and
// the seed corpus fuzz/corpus/<target>/) through the harnesses' own entry points: each
// must pass its checks, and the sanitizer build must report nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace fs = std::filesystem;

// Failures name the target rather than its bytes.
void PrintTo(const FuzzTarget& target, std::ostream* out) {
    *out << target.name;
}

namespace {
const fs::path kFixtures = fs::path(ZEM_SOURCE_DIR) / "tests/fixtures/fuzz";
const fs::path kCorpus = fs::path(ZEM_SOURCE_DIR) / "fuzz/corpus";

// The input files of a folder (notes such as README.md are not inputs), sorted.
std::vector<fs::path> inputsIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() != ".md")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> bytesOfFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

class FuzzReplay : public testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplay, KeptInputsPass) {
    const FuzzTarget& target = GetParam();
    size_t replayed = 0;
    for (const fs::path& root : {kFixtures, kCorpus}) {
        for (const fs::path& file : inputsIn(root / target.name)) {
            SCOPED_TRACE(file.string());
            const std::vector<uint8_t> bytes = bytesOfFile(file);
            EXPECT_EQ(target.run(bytes.data(), bytes.size()), "");
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0u) << "no seed or fixture for " << target.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         testing::ValuesIn(fuzzTargets().begin(), fuzzTargets().end()),
                         [](const testing::TestParamInfo<FuzzTarget>& info) {
                             return std::string(info.param.name);
                         });

// Every folder of kept inputs belongs to a target, so no fixture is silently skipped.
TEST(FuzzFixtures, EveryFolderNamesATarget) {
    for (const fs::path& root : {kFixtures, kCorpus}) {
        for (const auto& entry : fs::directory_iterator(root)) {
            if (!entry.is_directory()) continue;
            const std::string name = entry.path().filename().string();
            const auto& targets = fuzzTargets();
            EXPECT_TRUE(std::any_of(targets.begin(), targets.end(), [&](const FuzzTarget& t) {
                return name == t.name;
            })) << entry.path();
        }
    }
}
}  // namespace
