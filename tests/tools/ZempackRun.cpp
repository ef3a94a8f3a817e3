// Running zempack for the tests, and reading archives and image entries back.
#include "tools/ZempackRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "zempack/ArchiveListing.h"
#include "zempack/ZempackCommand.h"

// Runs the tool's command function in-process against string streams, so tests see its exit code
// and both outputs without starting a process. The other two functions decode results:
// archiveEntries lists an archive and expands each listed entry, and entryPixels turns an image
// entry's bytes into pixel words. Both record bad data as test failures and still return what they
// could read.
ToolRun zempack(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = runZempack(args, out, err);
    return {code, out.str(), err.str()};
}

std::vector<uint16_t> entryPixels(const std::vector<uint8_t>& entry, int& width, int& height) {
    width = 0;
    height = 0;
    // The header takes 16 bytes, with width and height as little-endian 32-bit values in the first
    // eight.
    if (entry.size() < 16) {
        ADD_FAILURE() << "image entry of " << entry.size() << " bytes";
        return {};
    }
    width = static_cast<int32_t>(entry[0] | entry[1] << 8 | entry[2] << 16 | entry[3] << 24);
    height = static_cast<int32_t>(entry[4] | entry[5] << 8 | entry[6] << 16 | entry[7] << 24);
    // Rows are padded to a multiple of four bytes: width 3 gives (6 + 3) & ~3 = 8.
    const size_t stride = (2 * static_cast<size_t>(width) + 3) & ~size_t(3);
    EXPECT_EQ(entry.size(), 16 + stride * static_cast<size_t>(height));
    std::vector<uint16_t> pixels;
    // The expectation above does not stop the function, so the loop ends at the last row that fits
    // whole in the entry.
    for (int y = 0; y < height && 16 + (y + 1) * stride <= entry.size(); ++y) {
        const uint8_t* row = entry.data() + 16 + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x)
            pixels.push_back(static_cast<uint16_t>(row[2 * x] | row[2 * x + 1] << 8));
        for (size_t pad = 2 * static_cast<size_t>(width); pad < stride; ++pad)
            EXPECT_EQ(row[pad], 0);
    }
    return pixels;
}

std::vector<PackedEntry> archiveEntries(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
    std::vector<ListedEntry> listed;
    std::string error;
    EXPECT_TRUE(listArchive(bytes, listed, error)) << path << ": " << error;
    std::vector<PackedEntry> entries;
    for (const ListedEntry& e : listed) {
        std::vector<uint8_t> content;
        EXPECT_TRUE(entryContent(bytes, e, content, error)) << error;
        entries.push_back({e.name, fromBytes(content), e.compressed});
    }
    return entries;
}
