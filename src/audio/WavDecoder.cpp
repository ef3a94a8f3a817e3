// WAVE decoding: our own header checks decide what is accepted and find the "data"
// chunk; SDL's loader then parses a copy whose chunk sizes match the bytes present and
// expands MS-ADPCM; its samples are widened to signed 16-bit here. The copy is what
// keeps a damaged or streamed size field from making the loader allocate gigabytes.
#include "audio/WavDecoder.h"

#include <SDL.h>

#include <cstdio>
#include <new>
#include <vector>

namespace {
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatMsAdpcm = 2;
constexpr size_t kHeaderBytes = 36;  // RIFF header, "fmt " chunk header and its 16 fixed bytes.

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void putLe32(uint8_t* p, size_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}
bool tagIs(const uint8_t* p, const char* tag) {
    return SDL_memcmp(p, tag, 4) == 0;
}

std::string printed(const char* format, unsigned value) {
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string encodingRefusal(uint16_t encoding) {
    switch (encoding) {
        case 3:
            return "floating-point samples are not supported (only 8 or 16-bit PCM and MS-ADPCM)";
        case 0x11:
            return "IMA ADPCM is not supported (only 8 or 16-bit PCM and MS-ADPCM)";
        case 0xFFFE:
            return "the extensible format is not supported (only 8 or 16-bit PCM and MS-ADPCM)";
        default:
            return printed("encoding %u is not supported (only 8 or 16-bit PCM and MS-ADPCM)",
                           encoding);
    }
}

// The header fields we accept, checked before SDL sees the bytes; empty when accepted,
// else why not.
std::string headerRefusal(const uint8_t* data, size_t size) {
    if (size < 12 || !tagIs(data, "RIFF") || !tagIs(data + 8, "WAVE")) return "not a WAVE file";
    if (size < kHeaderBytes) return "damaged: cut off inside its header";
    if (!tagIs(data + 12, "fmt ")) return "its \"fmt \" chunk does not start at byte 12";
    const uint32_t fmtSize = le32(data + 16);
    if (fmtSize < 16 || fmtSize > size - 20) return "damaged: a \"fmt \" chunk of a wrong size";
    const uint16_t encoding = le16(data + 20);
    const uint16_t channels = le16(data + 22);
    const uint32_t rate = le32(data + 24);
    const uint16_t bits = le16(data + 34);
    if (encoding != kFormatPcm && encoding != kFormatMsAdpcm) return encodingRefusal(encoding);
    if (channels != 1 && channels != 2)
        return printed("%u channels (only mono and stereo play)", channels);
    if (rate < kMinWavRate) return printed("a sample rate of %u Hz (the least is 1000 Hz)", rate);
    if (rate > 0x7FFFFFFF) return printed("a sample rate of %u Hz is out of range", rate);
    if (encoding == kFormatPcm && bits != 8 && bits != 16)
        return printed("%u-bit samples are not supported (only 8 and 16-bit)", bits);
    if (encoding == kFormatMsAdpcm && bits != 4)
        return printed("damaged: MS-ADPCM with %u bits per sample", bits);
    return "";
}

// Where the "data" chunk's header starts, or 0 when the chunks before it run out first.
size_t dataChunkOffset(const uint8_t* data, size_t size) {
    size_t offset = 12;
    while (offset + 8 <= size) {
        if (tagIs(data + offset, "data")) return offset;
        const uint64_t length = le32(data + offset + 4);
        if (length > size - offset - 8) return 0;
        offset += 8 + static_cast<size_t>(length) + (length & 1);
    }
    return 0;
}

// SDL's view of the copy: partial frames are dropped and a short last MS-ADPCM block is
// decoded as far as it goes. A "fact" length trims the padding of the last block unless
// the data was cut, when the count it gives is of samples that are not there.
void setLoaderHints(bool dataCut) {
    SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "dropframe", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "force", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_WAVE_FACT_CHUNK, dataCut ? "ignore" : "truncate",
                            SDL_HINT_OVERRIDE);
}

bool widen(const SDL_AudioSpec& wavFormat, const Uint8* bytes, Uint32 length, PcmBuffer& out) {
    switch (wavFormat.format) {
        case AUDIO_U8:
            out.samples.resize(length);
            for (Uint32 i = 0; i < length; ++i)
                out.samples[i] = static_cast<int16_t>((bytes[i] - 128) * 256);
            return true;
        case AUDIO_S16LSB:
        case AUDIO_S16MSB: {
            const bool little = wavFormat.format == AUDIO_S16LSB;
            out.samples.resize(length / 2);
            for (Uint32 i = 0; i < length / 2; ++i) {
                const Uint8 lo = bytes[2 * i + (little ? 0 : 1)];
                const Uint8 hi = bytes[2 * i + (little ? 1 : 0)];
                out.samples[i] = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
            }
            return true;
        }
        default:
            return false;
    }
}

std::optional<PcmBuffer> refuse(std::string* failure, const std::string& why) {
    if (failure) *failure = why;
    return std::nullopt;
}
}  // namespace

std::optional<PcmBuffer> decodeWav(const uint8_t* data, size_t size, std::string* failure) {
    if (!data) return refuse(failure, "not a WAVE file");
    if (const std::string why = headerRefusal(data, size); !why.empty())
        return refuse(failure, why);
    if (size > static_cast<size_t>(INT32_MAX)) return refuse(failure, "larger than 2 GiB");
    const size_t dataAt = dataChunkOffset(data, size);
    if (dataAt == 0) return refuse(failure, "damaged: no \"data\" chunk");
    const size_t present = size - dataAt - 8;
    const size_t declared = le32(data + dataAt + 4);
    const size_t length = declared < present ? declared : present;

    // The loader's copy: everything up to the end of the data present, with the RIFF and
    // data sizes saying exactly that.
    std::vector<uint8_t> copy;
    try {
        copy.assign(data, data + dataAt + 8 + length);
    } catch (const std::bad_alloc&) {
        return refuse(failure, "out of memory");
    }
    putLe32(copy.data() + 4, copy.size() - 8);
    putLe32(copy.data() + dataAt + 4, length);
    setLoaderHints(declared > present);
    SDL_RWops* source = SDL_RWFromConstMem(copy.data(), static_cast<int>(copy.size()));
    if (!source) return refuse(failure, "out of memory");
    SDL_AudioSpec wavFormat{};
    Uint8* bytes = nullptr;
    Uint32 bytesLength = 0;
    if (!SDL_LoadWAV_RW(source, 1, &wavFormat, &bytes, &bytesLength))
        return refuse(failure, std::string("damaged: ") + SDL_GetError());

    const uint16_t channels = le16(data + 22);
    PcmBuffer pcm;
    pcm.layout = SampleLayout{wavFormat.freq, wavFormat.channels};
    bool ok = wavFormat.channels == channels && wavFormat.freq > 0;
    try {
        ok = ok && widen(wavFormat, bytes, bytesLength, pcm);
    } catch (const std::bad_alloc&) {
        SDL_FreeWAV(bytes);
        return refuse(failure, "out of memory");
    }
    SDL_FreeWAV(bytes);
    if (!ok || pcm.samples.size() % channels != 0)
        return refuse(failure, "damaged: samples that do not make whole frames");
    return pcm;
}
