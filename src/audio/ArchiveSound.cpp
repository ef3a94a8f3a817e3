// Loading sounds and musics through the one archive extraction sequence.
#include "audio/ArchiveSound.h"

#include "storage/ResourceArchive.h"

bool ArchiveSound::loadFromArchive(const std::string& archive, const std::string& entry) {
    bool loaded = false;
    const bool extracted = extractEntry(
        entry, [&](const uint8_t* data, uint32_t size) { loaded = loadWav(data, size, layout_); },
        archive);
    return extracted && loaded;
}

bool ArchiveMusic::loadFromArchive(const std::string& archive, const std::string& entry) {
    bool loaded = false;
    const bool extracted = extractEntry(
        entry, [&](const uint8_t* data, uint32_t size) { loaded = loadMod(data, size); }, archive);
    return extracted && loaded;
}
