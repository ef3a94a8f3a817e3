// Sound decoding: the sound file reader does the parsing and decoding. For RIFF WAVE
// images our own walk over the chunks comes first: it refuses what must not decode
// (no channels, a rate below the minimum, MS-ADPCM blocks with a predictor past the
// table the decoder indexes), counts the frames to keep, pads a short last ADPCM block
// so that the reader decodes it too, and names the encoding when the reader refuses.
#include "audio/SoundDecoder.h"

#include <algorithm>
#include <new>
#include <vector>

#include "audio/OggVorbisReader.h"
#include "audio/SampleBudget.h"
#include "audio/SoundFileReader.h"
#include "audio/WavChunks.h"

namespace {
constexpr int kMsAdpcmPredictors = 7;

bool isAdpcm(uint16_t encoding) {
    return encoding == kWavMsAdpcm || encoding == kWavImaAdpcm;
}

// The encodings the reader decodes inside a WAVE file.
bool readerDecodes(uint16_t encoding) {
    switch (encoding) {
        case kWavPcm:
        case kWavMsAdpcm:
        case kWavFloat:
        case 0x0006:  // A-law.
        case 0x0007:  // µ-law.
        case kWavImaAdpcm:
        case 0x0031:  // GSM 6.10.
        case 0x0040:  // G.721 ADPCM.
        case 0x0050:  // MPEG audio.
        case 0x0055:  // MP3.
            return true;
        default:
            return false;
    }
}

// Bytes at the start of each ADPCM block that hold no samples, and the frames a block of
// `bytes` bytes gives: MS-ADPCM keeps two frames in its header and two samples a byte;
// IMA ADPCM one frame in its header and eight samples per four bytes of a channel.
struct AdpcmBlock {
    size_t headerBytes;
    uint64_t framesIn(size_t bytes, size_t channels, bool ms) const {
        if (bytes < headerBytes) return 0;
        const size_t rest = bytes - headerBytes;
        return ms ? 2 + rest * 2 / channels : 1 + 8 * (rest / (4 * channels));
    }
};

// The frames the ADPCM data present holds, the last block counted as far as it goes.
uint64_t adpcmFramesPresent(const WavChunks& wav) {
    const bool ms = wav.encoding == kWavMsAdpcm;
    const size_t channels = wav.channels;
    const size_t block = wav.blockAlign;
    const AdpcmBlock shape{(ms ? 7 : 4) * channels};
    if (block <= shape.headerBytes) return UINT64_MAX;  // The reader judges such a block.
    const uint64_t perBlock = shape.framesIn(block, channels, ms);
    return (wav.dataPresent / block) * perBlock +
           std::min(perBlock, shape.framesIn(wav.dataPresent % block, channels, ms));
}

// Why the chunks cannot decode, or empty.
std::string chunkRefusal(const uint8_t* data, const WavChunks& wav) {
    if (!wav.haveFormat) return "damaged: no \"fmt \" chunk";
    if (wav.channels == 0) return "0 channels";
    if (wav.rate < kMinSoundRate)
        return "a sample rate of " + std::to_string(wav.rate) + " Hz (the least is " +
               std::to_string(kMinSoundRate) + " Hz)";
    if (wav.rate > INT32_MAX)
        return "a sample rate of " + std::to_string(wav.rate) + " Hz is out of range";
    if (!wav.haveData) return "damaged: no \"data\" chunk";
    if (wav.encoding == kWavFloat && wav.bits != 32 && wav.bits != 64)
        return "damaged: floating-point samples of " + std::to_string(wav.bits) +
               " bits (they have 32 or 64)";
    if (wav.encoding == kWavPcm && (wav.bits == 0 || wav.bits > 32))
        return std::to_string(wav.bits) + "-bit PCM samples are not supported (8 to 32-bit are)";
    if (wav.encoding == kWavMsAdpcm && wav.blockAlign > 0) {
        if (wav.bits != 4) return "damaged: MS-ADPCM with " + std::to_string(wav.bits) + " bits";
        for (size_t at = 0; at < wav.dataPresent; at += wav.blockAlign)
            for (size_t c = 0; c < wav.channels && at + c < wav.dataPresent; ++c)
                if (data[wav.dataAt + at + c] >= kMsAdpcmPredictors)
                    return "damaged: MS-ADPCM block " + std::to_string(at / wav.blockAlign) +
                           " names predictor " + std::to_string(data[wav.dataAt + at + c]) +
                           " of " + std::to_string(kMsAdpcmPredictors);
    }
    return "";
}

// The frames to keep: a "fact" count trims the padding of compressed encodings unless
// the data was cut, when it counts samples that are not there; ADPCM keeps what the
// blocks present hold. PCM and float keep every whole frame.
uint64_t framesToKeep(const WavChunks& wav) {
    uint64_t frames = UINT64_MAX;
    if (wav.compressed() && wav.haveFact && !wav.dataCut()) frames = wav.factFrames;
    if (isAdpcm(wav.encoding)) frames = std::min(frames, adpcmFramesPresent(wav));
    return frames;
}

void putLe32(std::vector<uint8_t>& bytes, size_t at, size_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A copy whose last ADPCM block is padded with zero bytes to its full size (the reader
// skips a short one), with the RIFF and data sizes saying so; empty when none is needed.
std::vector<uint8_t> paddedCopy(const uint8_t* data, size_t size, const WavChunks& wav) {
    const size_t block = wav.blockAlign;
    if (!isAdpcm(wav.encoding) || block == 0 || block % 2 != 0 || wav.dataPresent % block == 0)
        return {};
    const size_t padding = block - wav.dataPresent % block;
    const size_t dataEnd = wav.dataAt + wav.dataPresent;
    // The chunks after a complete data chunk stay; after a cut one there are none.
    const size_t restAt = std::min(size, dataEnd + (wav.dataPresent & 1));
    std::vector<uint8_t> copy;
    copy.reserve(size + padding);
    copy.assign(data, data + dataEnd);
    copy.insert(copy.end(), padding, 0);
    if (!wav.dataCut()) copy.insert(copy.end(), data + restAt, data + size);
    putLe32(copy, wav.dataAt - 4, wav.dataPresent + padding);
    putLe32(copy, 4, copy.size() - 8);
    return copy;
}

std::optional<PcmBuffer> refuse(std::string& failure, const std::string& why) {
    failure = why;
    return std::nullopt;
}
}  // namespace

std::optional<PcmBuffer> decodeSound(const uint8_t* data, size_t size, BudgetHold& hold,
                                     std::string& failure) {
    if (!data || size == 0) return refuse(failure, "not a sound file");
    if (readsAsOggVorbis(data, size))
        return readOggVorbis(data, size, UINT64_MAX, kMinSoundRate, hold, failure);
    const std::optional<WavChunks> wav = scanWavChunks(data, size);
    uint64_t maxFrames = UINT64_MAX;
    std::vector<uint8_t> padded;
    if (wav) {
        if (const std::string why = chunkRefusal(data, *wav); !why.empty())
            return refuse(failure, why);
        maxFrames = framesToKeep(*wav);
        try {
            padded = paddedCopy(data, size, *wav);
        } catch (const std::bad_alloc&) {
            return refuse(failure, "out of memory");
        }
    }
    const uint8_t* bytes = padded.empty() ? data : padded.data();
    const size_t length = padded.empty() ? size : padded.size();
    bool opened = false;
    std::string why;
    std::optional<PcmBuffer> pcm =
        readSoundFile(bytes, length, maxFrames, kMinSoundRate, hold, why, opened);
    if (pcm) return pcm;
    if (opened) return refuse(failure, why);
    if (!wav) return refuse(failure, "not a sound file the reader knows (" + why + ")");
    if (wav->encoding == kWavExtensible)
        return refuse(failure, "damaged: an extensible \"fmt \" chunk without its sub-format");
    if (!readerDecodes(wav->encoding))
        return refuse(failure, wavEncodingName(wav->encoding) +
                                   " samples are not supported (WAVE sounds may hold PCM, "
                                   "floating-point, A-law, \xC2\xB5-law, IMA or MS-ADPCM, "
                                   "GSM 6.10, G.721 or MP3)");
    return refuse(failure, "damaged: " + why);
}
