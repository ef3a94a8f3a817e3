// libsndfile over a block of memory: a read-only virtual file, the formats we take, and
// its frames as a frame source.
#include "audio/SoundFileReader.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "audio/SoundFrames.h"

namespace {
// The state libsndfile hands back to the callbacks as `user`. It borrows the caller's bytes, and
// `position` stays between 0 and `size`: fileSeek and fileRead keep it there, and the subtraction
// in fileRead relies on it.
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
    // The overflow test comes before the sum, since signed overflow is undefined. A target before
    // the start is refused and leaves the position as it was.
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0) return -1;
    // A seek past the end lands on the end: with 100 bytes and position 90, moving 20 on gives
    // 100.
    file->position = std::min(base + offset, file->size);
    return file->position;
}
sf_count_t fileRead(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    // Cuts the request to what is left, so the copy stays inside the block: with 100 bytes and
    // position 90, asking for 32 copies 10.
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

// Borrows the open handle, so the SoundFile in readSoundFile must outlive it.
class SoundFileSource : public FrameSource {
  public:
    explicit SoundFileSource(SNDFILE* file) : file_(file) {}
    size_t read(float* out, size_t frames) override {
        const sf_count_t got = sf_readf_float(file_, out, static_cast<sf_count_t>(frames));
        // A negative count must not reach the cast, where it would turn into a huge size; 0 ends
        // the loop in decodeFrames.
        return got > 0 ? static_cast<size_t>(got) : 0;
    }

  private:
    SNDFILE* file_;
};

// The container formats a sound may come in.
bool formatTaken(int format) {
    // The mask drops the encoding and byte order bits, so only the container decides.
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
}  // namespace

std::optional<PcmBuffer> readSoundFile(const uint8_t* data, size_t size, uint64_t maxFrames,
                                       int minRate, BudgetHold& hold, std::string& failure,
                                       bool& opened) {
    // Cleared before the first early return, because decodeSound words its refusal differently
    // when the library never accepted the bytes.
    opened = false;
    if (!data || size == 0 || size > static_cast<size_t>(INT64_MAX)) {
        failure = "not a sound file";
        return std::nullopt;
    }
    // `memory` and `io` are declared before `file`, so they are destroyed after sf_close has run.
    MemoryFile memory{data, static_cast<sf_count_t>(size), 0};
    SF_VIRTUAL_IO io{fileLength, fileSeek, fileRead, fileWrite, fileTell};
    SF_INFO info{};
    SoundFile file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file) {
        // There is no handle to ask after a failed open; null asks for the library's latest open
        // error.
        failure = sf_strerror(nullptr);
        return std::nullopt;
    }
    opened = true;
    if (!formatTaken(info.format)) {
        failure = formatName(info.format) +
                  " files are not read as sounds (WAVE, AIFF, FLAC, Ogg Vorbis, Opus and MP3 are)";
        return std::nullopt;
    }
    SoundFileSource source(file.get());
    source.channels = info.channels;
    source.rate = info.samplerate;
    source.statedFrames = info.frames > 0 ? static_cast<uint64_t>(info.frames) : 0;
    // Without the lower bound a negative count would become an enormous vector size.
    std::vector<int> map(static_cast<size_t>(std::max(info.channels, 0)));
    // Only files with more than two channels are asked for a map; channelSides gets null when
    // there is none.
    const bool mapped =
        info.channels > 2 && sf_command(file.get(), SFC_GET_CHANNEL_MAP_INFO, map.data(),
                                        static_cast<int>(map.size() * sizeof(int))) == SF_TRUE;
    source.sides = channelSides(info.channels, mapped ? map.data() : nullptr);
    source.fileBytes = size;
    return decodeFrames(source, maxFrames, minRate, hold, failure);
}
