// The faults the fuzzers found, each held by a direct test beside its replayed fixture:
// an expansion buffer sized by the record's claim instead of the stream, and Lua running
// out of memory in the script host's own unprotected calls, which ended the process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "storage/ArchiveBytes.h"
#include "storage/ResourceArchive.h"

namespace {
using namespace archive_bytes;

// An LZO1X stream of one literal 'a' and one match of 255 * zeros + 289 more bytes
// that copies it: about 255 bytes out per byte in, the most the format allows.
std::vector<uint8_t> longMatchStream(size_t zeros) {
    std::vector<uint8_t> stream{0x12, 'a', 0x20};
    stream.insert(stream.end(), zeros, 0);
    stream.insert(stream.end(), {255, 0, 0, 0x11, 0, 0});
    return stream;
}

std::vector<uint8_t> compressedArchive(const std::vector<uint8_t>& stream, uint32_t claimedSize) {
    const auto stored = static_cast<uint32_t>(stream.size());
    return concat({header(1, 12 + 48 + stored),
                   record("main.zem", stored, claimedSize, 48 + stored, 1), stream});
}

TEST(FuzzFindings, ExpansionDependsOnTheStreamNotOnTheClaimedSize) {
    const std::vector<uint8_t> abc{0x14, 'a', 'b', 'c', 0x11, 0, 0};
    const size_t zeros = 2000;
    const std::vector<uint8_t> longMatch = longMatchStream(zeros);
    const std::string run(1 + 255 * zeros + 31 + 255 + 2, 'a');
    const auto runSize = static_cast<uint32_t>(run.size());
    struct Case {
        const char* what;
        std::vector<uint8_t> archive;
        bool expands;
        std::string content;
    };
    const Case cases[] = {
        {"three bytes claimed as 4 GiB", compressedArchive(abc, 0xFFFFFFFF), true, "abc"},
        {"the longest match, its exact size", compressedArchive(longMatch, runSize), true, run},
        {"the longest match claimed as 4 GiB", compressedArchive(longMatch, 0xFFFFFFFF), true, run},
        {"the longest match, one byte too long", compressedArchive(longMatch, runSize - 1), false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder folder;
        folder.writeArchive(c.archive);
        ResourceArchive archive;
        ASSERT_TRUE(archive.open("zem.dat"));
        ArchiveBlob blob;
        ASSERT_TRUE(archive.find("main.zem", blob));
        EXPECT_EQ(blob.expand(), c.expands);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.data()), blob.size()), c.content);
    }
}

// Frames, input callbacks (one raises a number) and the main chunk, each with the Lua
// allocator failing after every possible count of allocations: the host reports and
// goes on, and nothing leaks.
TEST(FuzzFindings, ScriptHostSurvivesLuaRunningOutOfMemoryInFramesAndCallbacks) {
    for (int allowance = 1; allowance <= 80; ++allowance) {
        SCOPED_TRACE(allowance);
        const auto a = static_cast<uint8_t>(allowance);
        // Operations of the script target: [op][allowance][x][y].
        const std::vector<uint8_t> afterMain{0, 0, 0,  0, 0, a, 0,  0, 1, a, 5, 5,
                                             4, a, 37, 1, 4, a, 37, 0, 0, 0, 0, 0};
        const std::vector<uint8_t> mainChunk{0, a, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(fuzzScriptCalls(afterMain.data(), afterMain.size()), "");
        EXPECT_EQ(fuzzScriptCalls(mainChunk.data(), mainChunk.size()), "");
    }
}
}  // namespace
