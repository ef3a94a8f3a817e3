// Loading sounds and musics through the one archive extraction sequence.
#include "audio/ArchiveSound.h"

#include "storage/ResourceArchive.h"

namespace {
constexpr const char* kNotExpanded = "damaged in the archive: its stored bytes do not expand";

// Runs `load` on the entry's bytes; `setFailure` records why nothing loaded.
template <class Load, class SetFailure>
ArchiveLoad loadEntry(const std::string& archive, const std::string& entry, Load&& load,
                      SetFailure&& setFailure) {
    bool loaded = false;
    const bool extracted = extractEntry(
        entry,
        [&](const uint8_t* data, uint32_t size) {
            loaded = data && load(data, size);
            if (!data) setFailure(kNotExpanded);
        },
        archive);
    if (!extracted) {
        // The archive may not have been readable at all (no descriptor left, say).
        const char* unread = archiveReadFailure();
        setFailure(unread ? unread : kNoSuchEntry);
        return ArchiveLoad::NoEntry;
    }
    return loaded ? ArchiveLoad::Loaded : ArchiveLoad::Refused;
}
}  // namespace

ArchiveLoad ArchiveSound::loadFromArchive(const std::string& archive, const std::string& entry) {
    return loadEntry(
        archive, entry,
        [&](const uint8_t* data, uint32_t size) { return loadSound(data, size, layout_); },
        [&](const char* why) { setFailure(why); });
}

ArchiveLoad ArchiveMusic::loadFromArchive(const std::string& archive, const std::string& entry) {
    return loadEntry(
        archive, entry, [&](const uint8_t* data, uint32_t size) { return loadModule(data, size); },
        [&](const char* why) { setFailure(why); });
}
