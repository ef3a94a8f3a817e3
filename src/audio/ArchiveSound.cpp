// Loading sounds and musics through the one archive extraction sequence.
#include "audio/ArchiveSound.h"

#include "storage/ResourceArchive.h"

namespace {
constexpr const char* kNotExtracted = "not found in the archive";
constexpr const char* kNotExpanded = "damaged in the archive: its stored bytes do not expand";

// Why an entry was not extracted: the archive could not be read, or it lacks the entry.
const char* notExtracted() {
    const char* unread = archiveReadFailure();
    return unread ? unread : kNotExtracted;
}
}  // namespace

bool ArchiveSound::loadFromArchive(const std::string& archive, const std::string& entry) {
    bool loaded = false;
    const bool extracted = extractEntry(
        entry,
        [&](const uint8_t* data, uint32_t size) {
            loaded = loadWav(data, size, layout_);
            if (!data) setFailure(kNotExpanded);
        },
        archive);
    if (!extracted) setFailure(notExtracted());
    return extracted && loaded;
}

bool ArchiveMusic::loadFromArchive(const std::string& archive, const std::string& entry) {
    bool loaded = false;
    const bool extracted = extractEntry(
        entry,
        [&](const uint8_t* data, uint32_t size) {
            loaded = loadMod(data, size);
            if (!data) setFailure(kNotExpanded);
        },
        archive);
    if (!extracted) setFailure(notExtracted());
    return extracted && loaded;
}
