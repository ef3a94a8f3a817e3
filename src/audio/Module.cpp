// Loading of MOD modules: the channel tag decides, and the module player checks that a
// playable module parses, using a scratch player so that load failures show at once.
#include "audio/Module.h"

#include <xmp.h>

#include <new>

#include "audio/ModFormat.h"

namespace {
// Checks a MOD file held in memory and keeps a private copy for the mixer to load into its own
// player. loadMod drops the earlier module first and sets the new one only after size, tag and
// trial parse pass, so a failed load leaves the module empty and failure_ holding the reason.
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
    failure_.clear();
    if (!data || size < kModHeaderBytes) {
        failure_ = "not a MOD module: shorter than its 1084-byte header";
        return false;
    }
    // libxmp takes the size as a long, which is 32 bits on some platforms.
    if (size > static_cast<size_t>(INT32_MAX)) {
        failure_ = "larger than 2 GiB";
        return false;
    }
    const int channels = modTagChannels(data + kModTagOffset);
    if (channels < 0) {
        failure_ = "not a 31-sample MOD module: no channel tag at byte 1080";
        return false;
    }
    std::vector<uint8_t> copy;
    try {
        copy.assign(data, data + size);
    } catch (const std::bad_alloc&) {
        failure_ = "out of memory";
        return false;
    }
    // A tag such as 64CH gives 64, so the copy keeps its own tag, skips the trial parse and is
    // refused later by playable().
    if (channels >= kModMinChannels && channels <= kModMaxChannels) {
        writePlayerModTag(channels, copy.data() + kModTagOffset);
        if (!playerParses(copy)) {
            failure_ = "damaged: the module player cannot read it";
            return false;
        }
    }
    bytes_ = std::move(copy);
    channels_ = channels;
    return true;
}
