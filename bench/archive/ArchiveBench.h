// The two halves of the archive benchmark: lookups in big archives, and the archive
// tool's peak memory on a big source folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes `bytes` to `folder` + `name`, making the folder; false when that fails.
bool writeBenchFile(const std::string& folder, const std::string& name,
                    const std::vector<uint8_t>& bytes);

// Prints the lookup table; false when a lookup missed.
bool benchArchiveLoads(const std::string& scratch);

// Prints the peak memory table; false when the two tools' archives differ.
bool benchPackMemory(const std::string& scratch, const std::string& self);

// The archive tool as it was, holding every entry and the whole archive in memory:
// `bench_archive --whole-in-memory OUT [--store] SOURCE`.
int packWholeInMemory(int argc, char** argv);
