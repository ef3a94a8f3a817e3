// Fuzz targets of the media entries: image entries, sound files (decoded, converted to
// an output layout and mixed) and modules (tag checked, loaded and mixed).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioFormat.h"
#include "audio/Mixer.h"
#include "audio/ModFormat.h"
#include "audio/Module.h"
#include "audio/SampleBudget.h"
#include "audio/Sound.h"
#include "audio/SoundDecoder.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "graphics/ImageEntry.h"

namespace {
constexpr size_t kMixFrames = 1500;  // Three blocks of the mixer and a part of a fourth.

// The output formats a game can choose, picked by one byte.
OutputFormat outputFormat(uint8_t choice) {
    static const int rates[] = {8000, 11025, 22050, 44100};
    OutputFormat format;
    format.layout.frequency = rates[choice % 4];
    format.layout.channels = choice & 4 ? 2 : 1;
    format.bits = choice & 8 ? 8 : 16;
    return format;
}

// Mixes a few blocks into a buffer of exactly the size asked for, so that a write past
// it shows up under the sanitizer.
void mixSome(Mixer& mixer) {
    std::vector<uint8_t> out(kMixFrames * mixer.format().frameBytes());
    mixer.mix(out.data(), kMixFrames);
    mixer.mix(out.data(), kMixFrames / 7);
}
}  // namespace

std::string fuzzImageEntry(const uint8_t* data, size_t size) {
    const auto surface = decodeImageEntry(data, size);
    if (surface) {
        if (size < kImageEntryHeaderSize) return "a surface from an entry shorter than its header";
        if (surface->width <= 0 || surface->height <= 0)
            return "a surface with a side not positive";
        if (surface->stride != Surface::strideFor(surface->width))
            return "a stride that is not the padded width";
        // The surface starts with the payload, then zeros up to its last byte (a header
        // may ask for hundreds of megabytes, so only the ends of the zeros are read).
        const size_t payload = size - kImageEntryHeaderSize;
        const size_t copied = std::min(payload, surface->byteSize());
        const uint8_t* bytes = surface->bytes();
        if (std::memcmp(bytes, data + kImageEntryHeaderSize, copied) != 0)
            return "payload not copied";
        const size_t last = surface->byteSize() - 1;
        for (size_t i = copied; i < surface->byteSize() && i < copied + 64; ++i)
            if (bytes[i] != 0) return "a surface byte after the payload not zero";
        if (copied <= last && bytes[last] != 0) return "the last surface byte not zero";
    }
    // The entry name rule on the same bytes: the name always ends in "img" after a stop.
    const std::string name(reinterpret_cast<const char*>(data), size < 40 ? size : 40);
    const std::string entry = imageEntryName(name);
    std::string extension = entry.size() < 4 ? entry : entry.substr(entry.size() - 4);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".img") return "entry name without .img: " + entry;
    return "";
}

std::string fuzzWav(const uint8_t* data, size_t size) {
    FuzzBytes bytes(data, size);
    const OutputFormat format = outputFormat(bytes.u8());
    const std::string wav = bytes.rest();
    const auto* wavData = reinterpret_cast<const uint8_t*>(wav.data());

    std::optional<PcmBuffer> decoded;
    {
        BudgetHold hold;
        std::string failure;
        decoded = decodeSound(wavData, wav.size(), hold, failure);
        if (decoded && hold.bytes() != decoded->samples.size() * sizeof(int16_t))
            return "decoded samples not charged to the budget as they are";
    }
    if (decoded) {
        const int channels = decoded->layout.channels;
        if (channels != 1 && channels != 2)
            return "decoded channel count " + std::to_string(channels);
        if (decoded->layout.frequency <= 0) return "decoded rate not positive";
        if (decoded->samples.size() % static_cast<size_t>(channels) != 0)
            return "a partial frame decoded";
    }
    Sound sound;
    const bool loaded = sound.loadSound(wavData, wav.size(), format.layout);
    if (loaded && !decoded) return "a sound loaded from data the decoder refuses";
    if (loaded && !(sound.samples()->layout == format.layout))
        return "sound not in the layout asked for";

    Mixer mixer;
    if (!mixer.open(format, 1, 2)) return "mixer refused a usual format";
    mixer.play(sound);
    sound.setLoop(true);
    mixer.play(sound);
    mixSome(mixer);
    mixer.close();
    return "";
}

std::string fuzzMod(const uint8_t* data, size_t size) {
    FuzzBytes bytes(data, size);
    const OutputFormat format = outputFormat(bytes.u8());
    const std::string mod = bytes.rest();
    const auto* modData = reinterpret_cast<const uint8_t*>(mod.data());

    Module module;
    const bool loaded = module.loadModule(modData, mod.size());
    if (loaded) {
        if (module.channelCount() < 1) return "a module without channels loaded";
        if (!module.otherFormat()) {
            if (mod.size() < kModHeaderBytes) return "a MOD shorter than its header loaded";
            const int channels = modTagChannels(modData + kModTagOffset);
            if (channels < 1) return "a MOD with a refused tag loaded";
            if (module.channelCount() != channels) return "channel count differs from the tag's";
        }
        if (module.bytes().size() != mod.size()) return "module copy of another length";
    } else if (module.isLoaded()) {
        return "a refused module stays loaded";
    }

    Mixer mixer;
    if (!mixer.open(format, 2, 1)) return "mixer refused a usual format";
    if (module.playable()) {
        module.setLoop(bytes.empty());
        mixer.play(module);
        mixSome(mixer);
    }
    mixer.close();
    return "";
}
