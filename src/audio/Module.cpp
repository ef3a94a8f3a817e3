// Loading of MOD modules: the channel tag decides, and the module player checks that a
// playable module parses, using a scratch player so that load failures show at once.
#include "audio/Module.h"

#include <xmp.h>

#include <new>

#include "audio/ModFormat.h"

namespace {
bool playerParses(const std::vector<uint8_t>& bytes) {
    xmp_context scratch = xmp_create_context();
    if (!scratch) return false;
    const bool ok =
        xmp_load_module_from_memory(scratch, bytes.data(), static_cast<long>(bytes.size())) == 0;
    if (ok) xmp_release_module(scratch);
    xmp_free_context(scratch);
    return ok;
}
}  // namespace

bool Module::playable() const {
    return isLoaded() && channels_ >= kModMinChannels && channels_ <= kModMaxChannels;
}

bool Module::loadMod(const uint8_t* data, size_t size) {
    bytes_.clear();
    channels_ = 0;
    if (!data || size < kModHeaderBytes || size > static_cast<size_t>(INT32_MAX)) return false;
    const int channels = modTagChannels(data + kModTagOffset);
    if (channels < 0) return false;
    std::vector<uint8_t> copy;
    try {
        copy.assign(data, data + size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (channels >= kModMinChannels && channels <= kModMaxChannels) {
        writePlayerModTag(channels, copy.data() + kModTagOffset);
        if (!playerParses(copy)) return false;
    }
    bytes_ = std::move(copy);
    channels_ = channels;
    return true;
}
