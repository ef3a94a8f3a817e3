// Loading of modules. A MOD's channel tag at byte 1080 decides first, as it always has;
// a file without a tag that gives channels is another format when the module player
// identifies it by its own header, that is also with the four tag bytes blanked (a MOD
// variant the tag rule refuses is identified only by those bytes). A scratch player
// checks that the module parses and counts its channels, so failures show at load.
#include "audio/Module.h"

#include <xmp.h>

#include <algorithm>
#include <new>

#include "audio/ModFormat.h"

namespace {
struct ScratchPlayer {
    xmp_context context = xmp_create_context();
    bool loaded = false;
    ~ScratchPlayer() {
        if (loaded) xmp_release_module(context);
        if (context) xmp_free_context(context);
    }
    bool load(const std::vector<uint8_t>& bytes) {
        loaded = context && xmp_load_module_from_memory(context, bytes.data(),
                                                        static_cast<long>(bytes.size())) == 0;
        return loaded;
    }
    int channels() {
        xmp_module_info info{};
        xmp_get_module_info(context, &info);
        return info.mod ? info.mod->chn : 0;
    }
};

bool playerIdentifies(const std::vector<uint8_t>& bytes, std::string& type) {
    xmp_test_info info{};
    if (xmp_test_module_from_memory(bytes.data(), static_cast<long>(bytes.size()), &info) != 0)
        return false;
    type = info.type;
    return true;
}

// True when the player identifies the file without its MOD tag bytes.
bool identifiedByOwnHeader(std::vector<uint8_t>& copy, std::string& type) {
    if (copy.size() < kModHeaderBytes) return playerIdentifies(copy, type);
    uint8_t tag[4];
    std::copy_n(copy.begin() + kModTagOffset, 4, tag);
    std::fill_n(copy.begin() + kModTagOffset, 4, 0);
    const bool identified = playerIdentifies(copy, type);
    std::copy_n(tag, 4, copy.begin() + kModTagOffset);
    return identified && playerIdentifies(copy, type);
}
}  // namespace

bool Module::playable() const {
    if (!isLoaded()) return false;
    if (otherFormat_) return channels_ >= 1;
    return channels_ >= kModMinChannels && channels_ <= kModMaxChannels;
}

bool Module::loadModule(const uint8_t* data, size_t size) {
    bytes_.clear();
    channels_ = 0;
    otherFormat_ = false;
    failure_.clear();
    if (!data || size == 0) {
        failure_ = "not a module: the file is empty";
        return false;
    }
    if (size > static_cast<size_t>(INT32_MAX)) {
        failure_ = "larger than 2 GiB";
        return false;
    }
    std::vector<uint8_t> copy;
    try {
        copy.assign(data, data + size);
    } catch (const std::bad_alloc&) {
        failure_ = "out of memory";
        return false;
    }
    const int tagChannels = size >= kModHeaderBytes ? modTagChannels(data + kModTagOffset) : -1;
    if (tagChannels >= kModMinChannels) {
        if (tagChannels <= kModMaxChannels) {
            writePlayerModTag(tagChannels, copy.data() + kModTagOffset);
            ScratchPlayer player;
            if (!player.load(copy)) {
                failure_ = "damaged: the module player cannot read it";
                return false;
            }
        }
        bytes_ = std::move(copy);
        channels_ = tagChannels;
        return true;
    }
    std::string type;
    if (identifiedByOwnHeader(copy, type)) {
        ScratchPlayer player;
        if (!player.load(copy)) {
            failure_ = "damaged: the module player cannot read this " + type + " module";
            return false;
        }
        const int channels = player.channels();
        if (channels < 1) {
            failure_ = "a " + type + " module with no channels";
            return false;
        }
        bytes_ = std::move(copy);
        channels_ = channels;
        otherFormat_ = true;
        return true;
    }
    if (tagChannels == 0) {
        failure_ = "a MOD module with no channels: its tag at byte 1080 gives none";
        return false;
    }
    failure_ = size < kModHeaderBytes
                   ? "not a module: shorter than a 31-sample MOD's 1084-byte header, and of no "
                     "other format the module player reads"
                   : "not a module: no 31-sample MOD channel tag at byte 1080, and of no other "
                     "format the module player reads";
    return false;
}
