// Reading the export tool's downloads back in the tests: a tar.gz and a zip, each as
// its entries in archive order, every header field a player's unpacker relies on
// checked as gtest expectations (checksums, CRCs, sizes, the fixed time).
#pragma once

#include <string>
#include <vector>

struct ReadEntry {
    std::string path;
    std::string bytes;
    unsigned mode = 0;  // The permission bits.
};

// A gtest failure and what was read so far when the archive is malformed.
std::vector<ReadEntry> readTarGz(const std::string& archive);
std::vector<ReadEntry> readZip(const std::string& archive);
