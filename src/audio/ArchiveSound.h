// Sounds and musics that load themselves from an entry of the resource archive.
#pragma once

#include <string>

#include "audio/AudioFormat.h"
#include "audio/Module.h"
#include "audio/Sound.h"

// What the archive steps of a load came to: the archive lacked the entry, or it held
// it and the loader accepted or refused its bytes.
enum class ArchiveLoad { NoEntry, Refused, Loaded };

// The failure of a load whose entry the archive lacks, worded as for other resources.
inline constexpr const char* kNoSuchEntry = "zem.dat has no such entry";

class ArchiveSound : public Sound {
  public:
    // `layout` is the output layout the samples are converted to at load.
    explicit ArchiveSound(const SampleLayout& layout) : layout_(layout) {}
    ArchiveLoad loadFromArchive(const std::string& archive, const std::string& entry);

  private:
    SampleLayout layout_;
};

class ArchiveMusic : public Module {
  public:
    ArchiveLoad loadFromArchive(const std::string& archive, const std::string& entry);
};
