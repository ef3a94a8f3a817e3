// Sounds and musics that load themselves from an entry of the resource archive.
#pragma once

#include <string>

#include "audio/AudioFormat.h"
#include "audio/Module.h"
#include "audio/Sound.h"

class ArchiveSound : public Sound {
  public:
    // `layout` is the output layout the samples are converted to at load.
    explicit ArchiveSound(const SampleLayout& layout) : layout_(layout) {}
    // True when the archive held the entry and the WAVE loader accepted it.
    bool loadFromArchive(const std::string& archive, const std::string& entry);

  private:
    SampleLayout layout_;
};

class ArchiveMusic : public Module {
  public:
    // True when the archive held the entry and the MOD loader accepted it.
    bool loadFromArchive(const std::string& archive, const std::string& entry);
};
