// Deterministic robustness sweeps over damaged archives: every truncation length of a
// small archive, and random byte changes with a fixed seed, through the runtime reader
// and the tool's listing. Nothing may crash or read outside a buffer.
#include <gtest/gtest.h>

#include <random>

#include "storage/ResourceArchive.h"
#include "support/GameFolder.h"
#include "zempack/ArchiveListing.h"
#include "zempack/ArchiveWriter.h"

namespace {

struct SmallArchive {
    std::vector<ArchiveInput> inputs;
    std::vector<uint8_t> bytes;
    std::vector<size_t> ends;  // Where each entry's stored bytes end.
};

SmallArchive smallArchive() {
    SmallArchive a;
    std::string pattern;
    for (int i = 0; i < 300; ++i) pattern += static_cast<char>('a' + i % 7);
    a.inputs = {{"main.zem", bytesOf("print('x')"), true},
                {"packed.txt", bytesOf(pattern), true},
                {"tail.bin", bytesOf("end"), false}};
    std::string error;
    EXPECT_TRUE(buildArchive(a.inputs, a.bytes, error)) << error;
    size_t offset = 12;
    for (size_t i = 0; i < a.inputs.size(); ++i) {
        const uint8_t* r = &a.bytes[offset];
        offset += r[40] | r[41] << 8;
        a.ends.push_back(offset);
    }
    EXPECT_EQ(a.bytes[12 + 48 + 10 + 44], 1);  // The second entry is stored compressed.
    return a;
}

// Extracts every name (and one that is missing) and lists the archive with the tool.
void readEverything(const std::vector<uint8_t>& bytes, const std::vector<ArchiveInput>& inputs) {
    for (const ArchiveInput& input : inputs) {
        const auto content = readEntry(input.name);
        if (content) {
            EXPECT_LE(content->size(), 1u << 20);
        }
    }
    EXPECT_FALSE(readEntry("absent").has_value());
    std::vector<ListedEntry> listed;
    std::string error;
    if (listArchive(bytes, listed, error)) {
        for (const ListedEntry& entry : listed) {
            std::vector<uint8_t> content;
            entryContent(bytes, entry, content, error);
        }
    }
}

}  // namespace

TEST(ArchiveRobustness, EveryTruncationLength) {
    const SmallArchive a = smallArchive();
    GameFolder folder;
    for (size_t length = 0; length <= a.bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> cut(a.bytes.begin(),
                                       a.bytes.begin() + static_cast<std::ptrdiff_t>(length));
        folder.writeArchive(cut);
        for (size_t i = 0; i < a.inputs.size(); ++i) {
            const auto content = readEntry(a.inputs[i].name);
            // An entry is there exactly when its stored bytes are complete.
            ASSERT_EQ(content.has_value(), length >= a.ends[i]) << a.inputs[i].name;
            if (content) {
                EXPECT_EQ(*content, a.inputs[i].content);
            }
        }
        std::vector<ListedEntry> listed;
        std::string error;
        EXPECT_EQ(listArchive(cut, listed, error), length == a.bytes.size());
    }
}

TEST(ArchiveRobustness, RandomByteChanges) {
    const SmallArchive a = smallArchive();
    GameFolder folder;
    std::mt19937 random(20240611);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes = a.bytes;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < changes; ++c) {
            const size_t at = random() % bytes.size();
            bytes[at] = static_cast<uint8_t>(random());
        }
        SCOPED_TRACE(round);
        folder.writeArchive(bytes);
        readEverything(bytes, a.inputs);
    }
    // Random files of every small length, with the magic kept so the walk runs.
    for (size_t length = 12; length < 160; ++length) {
        std::vector<uint8_t> bytes(length);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        bytes[0] = '.', bytes[1] = 'l', bytes[2] = 'z', bytes[3] = 'a';
        bytes[8] = static_cast<uint8_t>(length);  // End offset within the file most of the time.
        bytes[9] = bytes[10] = bytes[11] = 0;
        folder.writeArchive(bytes);
        readEverything(bytes, a.inputs);
    }
}
