// Packing inputs straight into an archive file: each input is read, converted and
// written before the next is read, into a staging file; the target is written from it
// only once every input packed, so a failure leaves an old archive as it was.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "zempack/PackInputs.h"

class StagedArchive {
  public:
    StagedArchive() = default;
    ~StagedArchive();
    StagedArchive(const StagedArchive&) = delete;
    StagedArchive& operator=(const StagedArchive&) = delete;

    // Packs `sources` in order for the archive `target`. False with `error` set at the
    // first input that cannot be read or decoded, else when the archive would pass
    // 4 GiB; the warnings of the inputs read go to `warnings`.
    bool pack(const std::string& target, const std::vector<SourceFile>& sources,
              const PackOptions& options, std::string& error, std::vector<std::string>& warnings);
    // Writes the packed archive to `target` (created, or emptied first).
    bool writeTo(const std::string& target, std::string& error);
    uint32_t entryCount() const { return count_; }

  private:
    std::FILE* staging_ = nullptr;
    uint32_t count_ = 0;
};
