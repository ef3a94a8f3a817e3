// The two archive formats players unpack, written in memory with fixed times and the
// entries in the order given: a gzip-compressed tar (ustar) and a zip. Depends on zlib.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

struct DownloadEntry {
    std::string path;   // '/' between folders; a folder ends with '/'.
    std::string bytes;  // Empty for a folder.
    bool executable = false;
};

// The time every entry carries, so that the same inputs give the same archive bytes:
// 2020-01-01 00:00 UTC.
constexpr long long kDownloadTime = 1577836800;

// False with `error` set when a path does not fit the format or compression fails.
bool buildTarGz(const std::vector<DownloadEntry>& entries, std::string& out, std::string& error);
bool buildZip(const std::vector<DownloadEntry>& entries, std::string& out, std::string& error);

// Sorts by path, so that a folder comes before what it holds and the same files give
// the same archive whatever order they were found in.
inline void sortEntries(std::vector<DownloadEntry>& entries) {
    std::sort(entries.begin(), entries.end(),
              [](const DownloadEntry& a, const DownloadEntry& b) { return a.path < b.path; });
}
