// Packing inputs straight into an archive file: each input is read, converted and
// written before the next is read, into the one file replacement's temporary file, so
// memory does not grow with the archive and a failure leaves an old archive as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zempack/PackInputs.h"

struct StreamedPack {
    uint32_t entryCount = 0;
    // Whether every input packed (an error then came from writing the file).
    bool inputsPacked = false;
    std::string error;
    std::vector<std::string> warnings;  // Of the inputs read.
};

// Packs `sources` in order into the archive `target`. False with `pack.error` set at
// the first input that cannot be read or decoded, else when the archive would pass
// 4 GiB, else when the file cannot be written ("cannot write TARGET").
bool packStreamed(const std::string& target, const std::vector<SourceFile>& sources,
                  const PackOptions& options, StreamedPack& pack);
