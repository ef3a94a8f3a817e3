// libvorbisfile over a block of memory, its planar floats interleaved for the frame
// loop; the first Ogg page found with libogg, as the sound file reader finds it.
#include "audio/OggVorbisReader.h"

#include <ogg/ogg.h>
#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "audio/SoundFrames.h"

namespace {
// The sound file reader looks for the first page in this many bytes.
constexpr size_t kFirstPageBytes = 4096;

// The read position shared by the three callbacks below. It borrows the bytes, so they must
// outlive the open OggVorbis_File. `position` stays between 0 and `size`: reads advance by what
// was left at most, and seeks outside the range are refused, so `size - position` cannot wrap.
struct MemoryFile {
    const uint8_t* data;
    size_t size;
    size_t position;
};

size_t fileRead(void* out, size_t size, size_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    if (size == 0) return 0;
    // Counts whole items, as fread does: with 10 bytes left and items of 4 bytes, at most 2 are
    // copied and 2 bytes stay unread. At the end this gives 0.
    const size_t n = std::min(count, (file->size - file->position) / size);
    std::memcpy(out, file->data + file->position, n * size);
    file->position += n * size;
    return n;
}
int fileSeek(void* user, ogg_int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(user);
    const int64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? static_cast<int64_t>(file->position)
                                              : static_cast<int64_t>(file->size);
    // The overflow test comes before the sum, and needs just the positive side because `base` is
    // not negative. Landing exactly on `size` is allowed, so a seek to the end works.
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0 ||
        static_cast<uint64_t>(base + offset) > file->size)
        return -1;
    file->position = static_cast<size_t>(base + offset);
    return 0;
}
long fileTell(void* user) {
    return static_cast<long>(static_cast<MemoryFile*>(user)->position);
}

// Where each channel sits in Vorbis's own order for one to eight channels.
std::vector<ChannelSide> vorbisSides(int channels) {
    constexpr int L = SF_CHANNEL_MAP_LEFT, R = SF_CHANNEL_MAP_RIGHT, C = SF_CHANNEL_MAP_CENTER,
                  RL = SF_CHANNEL_MAP_REAR_LEFT, RR = SF_CHANNEL_MAP_REAR_RIGHT,
                  SL = SF_CHANNEL_MAP_SIDE_LEFT, SR = SF_CHANNEL_MAP_SIDE_RIGHT,
                  RC = SF_CHANNEL_MAP_REAR_CENTER, E = SF_CHANNEL_MAP_LFE;
    static const std::vector<int> orders[] = {
        {L, C, R},
        {L, R, RL, RR},
        {L, C, R, RL, RR},
        {L, C, R, RL, RR, E},
        {L, C, R, SL, SR, RC, E},
        {L, C, R, SL, SR, RL, RR, E},
    };
    // The table starts at three channels, so 6 channels pick orders[3], which is L, C, R, RL, RR,
    // E. Other counts pass no order.
    if (channels >= 3 && channels <= 8) return channelSides(channels, orders[channels - 3].data());
    return channelSides(channels, nullptr);
}

class VorbisSource : public FrameSource {
  public:
    explicit VorbisSource(OggVorbis_File* file) : file_(file) {}
    size_t read(float* out, size_t frames) override {
        const size_t width = static_cast<size_t>(channels);
        size_t done = 0;
        int holes = 0;
        // One ov_read_float call may give fewer frames than asked, so the loop goes on until the
        // request is filled or the stream ends.
        while (done < frames) {
            float** planes = nullptr;
            int link = 0;
            const long want = static_cast<long>(std::min<size_t>(frames - done, INT_MAX));
            const long got = ov_read_float(file_, &planes, static_cast<int>(want), &link);
            // Up to 63 gaps are skipped in one call; the 64th falls through to the next test,
            // where the negative code ends the read.
            if (got == OV_HOLE && ++holes < 64) continue;  // A gap in the stream: go on after it.
            if (got <= 0) break;
            // A later link of another channel count ends the sound.
            const vorbis_info* info = ov_info(file_, link);
            // `planes` holds one pointer per channel of the current link, so copying with the old
            // `width` could read past them. Frames already gathered are still returned.
            if (!info || info->channels != channels) break;
            // With 100 frames done and two channels, frame 2 of channel 1 goes to index (100 + 2)
            // * 2 + 1 = 205.
            for (long i = 0; i < got; ++i)
                for (size_t c = 0; c < width; ++c)
                    out[(done + static_cast<size_t>(i)) * width + c] = planes[c][i];
            done += static_cast<size_t>(got);
        }
        return done;
    }

  private:
    OggVorbis_File* file_;
};
}  // namespace

namespace {
// NoPage means the data starts with "OggS" but no whole page was found in the bytes searched.
enum class OggStart { NotOgg, NoPage, Opus, Other };

// What the first Ogg page holds, found as the sound file reader finds it.
OggStart oggStart(const uint8_t* data, size_t size) {
    if (!data || size < 4 || std::memcmp(data, "OggS", 4) != 0) return OggStart::NotOgg;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    const size_t n = std::min(size, kFirstPageBytes);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(n));
    OggStart start = OggStart::NoPage;
    if (buffer) {
        std::memcpy(buffer, data, n);
        ogg_sync_wrote(&sync, static_cast<long>(n));
        ogg_page page;
        // The page points into the buffer of `sync`, so its body must be compared before
        // ogg_sync_clear.
        if (ogg_sync_pageout(&sync, &page) == 1)
            start = page.body_len >= 8 && std::memcmp(page.body, "OpusHead", 8) == 0
                        ? OggStart::Opus
                        : OggStart::Other;
    }
    ogg_sync_clear(&sync);
    return start;
}
}  // namespace

bool readsAsOggVorbis(const uint8_t* data, size_t size) {
    const OggStart start = oggStart(data, size);
    return start == OggStart::NoPage || start == OggStart::Other;
}

std::optional<PcmBuffer> readOggVorbis(const uint8_t* data, size_t size, uint64_t maxFrames,
                                       int minRate, BudgetHold& hold, std::string& failure) {
    MemoryFile memory{data, size, 0};
    // With no close callback, ov_clear leaves the memory alone, which the caller still owns.
    const ov_callbacks callbacks{fileRead, fileSeek, nullptr, fileTell};
    OggVorbis_File file;
    const int opened = ov_open_callbacks(&memory, &file, nullptr, 0, callbacks);
    // A failed open has already cleaned up `file`, so this path returns without ov_clear.
    if (opened != 0) {
        failure = opened != OV_ENOTVORBIS ? "damaged: its Ogg Vorbis headers do not read"
                  : oggStart(data, size) == OggStart::NoPage
                      ? "damaged: cut off inside its first Ogg page"
                      : "not a sound file the reader knows (an Ogg stream that is neither "
                        "Vorbis nor Opus)";
        return std::nullopt;
    }
    std::optional<PcmBuffer> pcm;
    const vorbis_info* info = ov_info(&file, -1);
    // The rate is a long in libvorbis; the upper bound keeps the cast to int below exact.
    if (!info || info->rate <= 0 || info->rate > INT_MAX) {
        failure = "damaged: its Ogg Vorbis headers give no sample rate";
    } else {
        VorbisSource source(&file);
        source.channels = info->channels;
        source.rate = static_cast<int>(info->rate);
        const ogg_int64_t total = ov_pcm_total(&file, -1);
        // ov_pcm_total gives a negative code when the length cannot be told; that becomes 0.
        source.statedFrames = total > 0 ? static_cast<uint64_t>(total) : 0;
        source.sides = vorbisSides(info->channels);
        source.fileBytes = size;
        pcm = decodeFrames(source, maxFrames, minRate, hold, failure);
    }
    // Must follow decodeFrames, since `source` reads through `file`. Both branches above meet
    // here, so the decoder is also freed when the rate is refused.
    ov_clear(&file);
    return pcm;
}
