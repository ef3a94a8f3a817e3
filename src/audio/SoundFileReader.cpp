// libsndfile over a block of memory: a read-only virtual file, the formats we take,
// float frames read in steps and rounded to 16 bits as they come, each step charged to
// the sample budget before it is kept.
#include "audio/SoundFileReader.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "audio/ChannelDownmix.h"
#include "audio/SampleBudget.h"

namespace {
struct MemoryFile {
    const uint8_t* data;
    sf_count_t size;
    sf_count_t position;
};

sf_count_t fileLength(void* user) {
    return static_cast<MemoryFile*>(user)->size;
}
sf_count_t fileSeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? file->position
                                                 : file->size;
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0) return -1;
    file->position = std::min(base + offset, file->size);
    return file->position;
}
sf_count_t fileRead(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, file->size - file->position);
    std::memcpy(out, file->data + file->position, static_cast<size_t>(n));
    file->position += n;
    return n;
}
sf_count_t fileWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t fileTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

// The container formats a sound may come in.
bool formatTaken(int format) {
    switch (format & SF_FORMAT_TYPEMASK) {
        case SF_FORMAT_WAV:
        case SF_FORMAT_WAVEX:
        case SF_FORMAT_RF64:
        case SF_FORMAT_AIFF:
        case SF_FORMAT_FLAC:
        case SF_FORMAT_OGG:
        case SF_FORMAT_MPEG:
            return true;
        default:
            return false;
    }
}

std::string formatName(int format) {
    SF_FORMAT_INFO info{};
    info.format = format & SF_FORMAT_TYPEMASK;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) == 0 && info.name)
        return info.name;
    return "this kind of";
}

// Frames read from the library per step: a few thousand, fewer for many channels.
constexpr size_t kStepSamples = 1 << 16;
}  // namespace

std::optional<PcmBuffer> readSoundFile(const uint8_t* data, size_t size, uint64_t maxFrames,
                                       int minRate, BudgetHold& hold, std::string& failure,
                                       bool& opened) {
    opened = false;
    if (!data || size == 0 || size > static_cast<size_t>(INT64_MAX)) {
        failure = "not a sound file";
        return std::nullopt;
    }
    MemoryFile memory{data, static_cast<sf_count_t>(size), 0};
    SF_VIRTUAL_IO io{fileLength, fileSeek, fileRead, fileWrite, fileTell};
    SF_INFO info{};
    SoundFile file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file) {
        failure = sf_strerror(nullptr);
        return std::nullopt;
    }
    opened = true;
    if (!formatTaken(info.format)) {
        failure = formatName(info.format) +
                  " files are not read as sounds (WAVE, AIFF, FLAC, Ogg Vorbis, Opus and MP3 are)";
        return std::nullopt;
    }
    if (info.channels <= 0) {
        failure = "0 channels";
        return std::nullopt;
    }
    if (info.samplerate < minRate) {
        failure = "a sample rate of " + std::to_string(info.samplerate) + " Hz (the least is " +
                  std::to_string(minRate) + " Hz)";
        return std::nullopt;
    }
    const size_t channels = static_cast<size_t>(info.channels);
    const int outChannels = downmixedChannels(info.channels);
    std::vector<int> map(channels);
    const bool mapped =
        channels > 2 && sf_command(file.get(), SFC_GET_CHANNEL_MAP_INFO, map.data(),
                                   static_cast<int>(map.size() * sizeof(int))) == SF_TRUE;
    const std::vector<ChannelSide> sides =
        channelSides(info.channels, mapped ? map.data() : nullptr);

    // A length the header states is checked against the budget before anything decodes,
    // so that an hour of music is refused at once.
    const uint64_t frameBytes = static_cast<uint64_t>(outChannels) * sizeof(int16_t);
    const uint64_t stated = info.frames > 0 ? static_cast<uint64_t>(info.frames) : 0;
    const uint64_t expected = std::min(stated, maxFrames);
    if (expected > (SampleBudget::limitBytes() -
                    std::min(SampleBudget::limitBytes(), SampleBudget::usedBytes())) /
                       frameBytes) {
        failure = SampleBudget::refusal(expected * frameBytes, info.samplerate);
        return std::nullopt;
    }

    PcmBuffer pcm;
    pcm.layout = SampleLayout{info.samplerate, outChannels};
    const size_t stepFrames = std::max<size_t>(1, kStepSamples / channels);
    try {
        pcm.samples.reserve(static_cast<size_t>(expected) * static_cast<size_t>(outChannels));
        std::vector<float> step(stepFrames * channels);
        uint64_t frames = 0;
        while (frames < maxFrames) {
            const sf_count_t wanted =
                static_cast<sf_count_t>(std::min<uint64_t>(stepFrames, maxFrames - frames));
            const sf_count_t got = sf_readf_float(file.get(), step.data(), wanted);
            if (got <= 0) break;
            const size_t n = static_cast<size_t>(got);
            if (!hold.grow(n * frameBytes)) {
                failure = SampleBudget::refusal((frames + n) * frameBytes, info.samplerate);
                return std::nullopt;
            }
            const size_t at = pcm.samples.size();
            pcm.samples.resize(at + n * static_cast<size_t>(outChannels));
            downmixToPcm(step.data(), n, sides, pcm.samples.data() + at);
            frames += n;
        }
    } catch (const std::bad_alloc&) {
        failure = "out of memory";
        return std::nullopt;
    }
    return pcm;
}
