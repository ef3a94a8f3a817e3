// WAVE decoding: our own header checks decide what is accepted, then SDL's loader parses
// the chunks and expands MS-ADPCM; its samples are widened to signed 16-bit here.
#include "audio/WavDecoder.h"

#include <SDL.h>

#include <new>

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
bool tagIs(const uint8_t* p, const char* tag) {
    return SDL_memcmp(p, tag, 4) == 0;
}

// The header fields we accept, checked before SDL sees the bytes.
bool headerAccepted(const uint8_t* data, size_t size) {
    if (size < kHeaderBytes) return false;
    if (!tagIs(data, "RIFF") || !tagIs(data + 8, "WAVE") || !tagIs(data + 12, "fmt ")) return false;
    const uint32_t fmtSize = le32(data + 16);
    if (fmtSize < 16 || fmtSize > size - 20) return false;
    const uint16_t encoding = le16(data + 20);
    const uint16_t channels = le16(data + 22);
    const uint32_t rate = le32(data + 24);
    const uint16_t bits = le16(data + 34);
    if (channels != 1 && channels != 2) return false;
    if (rate == 0 || rate > 0x7FFFFFFF) return false;
    if (encoding == kFormatPcm) return bits == 8 || bits == 16;
    if (encoding == kFormatMsAdpcm) return bits == 4;
    return false;
}

// Whether the "data" chunk's declared length fits in the bytes that follow it. SDL's
// loader would refuse a truncated one too, but only after allocating the declared length,
// which a damaged 100-byte file can set to gigabytes.
bool dataChunkFits(const uint8_t* data, size_t size) {
    size_t offset = 12;
    while (offset + 8 <= size) {
        const uint64_t length = le32(data + offset + 4);
        const size_t left = size - offset - 8;
        if (tagIs(data + offset, "data")) return length <= left;
        offset += 8 + static_cast<size_t>(length) + (length & 1);
        if (length > left) return false;
    }
    return false;
}

// SDL's view of the chunks: truncated chunks and partial blocks are errors, a RIFF size
// that disagrees with the file is tolerated, as many writers get it wrong.
void setStrictLoading() {
    SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "strict", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "ignorezero", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_WAVE_FACT_CHUNK, "truncate", SDL_HINT_OVERRIDE);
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
}  // namespace

std::optional<PcmBuffer> decodeWav(const uint8_t* data, size_t size) {
    if (!data || !headerAccepted(data, size) || !dataChunkFits(data, size)) return std::nullopt;
    if (size > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    setStrictLoading();
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!source) return std::nullopt;
    SDL_AudioSpec wavFormat{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &wavFormat, &bytes, &length)) return std::nullopt;

    const uint16_t channels = le16(data + 22);
    PcmBuffer pcm;
    pcm.layout = SampleLayout{wavFormat.freq, wavFormat.channels};
    bool ok = wavFormat.channels == channels && wavFormat.freq > 0;
    try {
        ok = ok && widen(wavFormat, bytes, length, pcm);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    SDL_FreeWAV(bytes);
    if (!ok || pcm.samples.size() % channels != 0) return std::nullopt;
    return pcm;
}
