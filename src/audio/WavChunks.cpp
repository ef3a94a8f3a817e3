// Walking the chunks of a RIFF WAVE image, and the names of its encodings.
#include "audio/WavChunks.h"

#include <cstdio>
#include <cstring>

namespace {
// Walks the chunks of a WAVE image and gathers their fields into one `WavChunks`, and turns
// encoding tags into readable names. The little-endian readers do no bounds checks, so each caller
// compares lengths before reading. `scanWavChunks` clips a chunk to the bytes present and passes
// that clipped length to `readFormat`, which therefore stays inside the image. The first usable
// "fmt ", "fact" and "data" chunks win and later ones are ignored.
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool tagIs(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// `length` counts the bytes present, not those declared. Under 16 bytes nothing is stored and
// `haveFormat` stays false, so a later "fmt " chunk can still be taken.
void readFormat(const uint8_t* body, size_t length, WavChunks& out) {
    if (length < 16) return;
    out.haveFormat = true;
    out.encoding = le16(body);
    out.channels = le16(body + 2);
    out.rate = le32(body + 4);
    out.blockAlign = le16(body + 12);
    out.bits = le16(body + 14);
    // The count of extra bytes sits at offset 16 and exists only in a body of 18 bytes or more; a
    // plain 16-byte PCM body reads as having none.
    const uint16_t extra = length >= 18 ? le16(body + 16) : 0;
    if (extra >= 2 && length >= 20) out.samplesPerBlock = le16(body + 18);
    // The extensible format names its real encoding in the first two bytes of its
    // sub-format GUID.
    if (out.encoding == kWavExtensible && extra >= 22 && length >= 40) {
        out.encoding = le16(body + 24);
        // In the extensible format the field at offset 18 holds the valid bits per sample, so the
        // value read above is not a block length.
        out.samplesPerBlock = 0;
    }
}
}  // namespace

// A result means only that the RIFF and WAVE tags matched; callers must look at the `have` flags
// to learn which chunks were found.
std::optional<WavChunks> scanWavChunks(const uint8_t* data, size_t size) {
    if (!data || size < 12 || !tagIs(data, "RIFF") || !tagIs(data + 8, "WAVE")) return std::nullopt;
    WavChunks out;
    size_t at = 12;
    // Room for a whole 8-byte chunk header is required here, which also keeps the subtraction for
    // `room` from wrapping.
    while (at + 8 <= size) {
        const uint8_t* header = data + at;
        const uint64_t length = le32(header + 4);
        const size_t room = size - at - 8;
        // With 100 bytes in all and a data header at 36 declaring 1000, `room` and `present` are
        // 56, `dataAt` is 44, and `dataCut` answers true.
        const size_t present = length < room ? static_cast<size_t>(length) : room;
        const uint8_t* body = header + 8;
        if (tagIs(header, "fmt ") && !out.haveFormat) {
            readFormat(body, present, out);
        } else if (tagIs(header, "fact") && present >= 4 && !out.haveFact) {
            out.haveFact = true;
            out.factFrames = le32(body);
        } else if (tagIs(header, "data") && !out.haveData) {
            out.haveData = true;
            out.dataAt = at + 8;
            out.dataDeclared = length;
            out.dataPresent = present;
        }
        if (length > room) break;  // A chunk cut short, or a size left by a streaming writer.
        // Chunks are padded to an even size, and the pad byte is not in the declared length: a
        // length of 5 moves on by 14. If the pad is absent at the end, `at` passes `size` by one
        // and the loop ends.
        at += 8 + static_cast<size_t>(length) + (length & 1);
    }
    return out;
}

std::string wavEncodingName(uint16_t encoding) {
    switch (encoding) {
        case kWavPcm:
            return "PCM";
        case kWavMsAdpcm:
            return "MS-ADPCM";
        case kWavFloat:
            return "floating-point";
        case 0x0006:
            return "A-law";
        case 0x0007:
            // The escapes are the UTF-8 bytes of the micro sign.
            return "\xC2\xB5-law";
        case 0x0010:
            return "OKI ADPCM";
        case kWavImaAdpcm:
            return "IMA ADPCM";
        case 0x0022:
            return "TrueSpeech";
        case 0x0031:
            return "GSM 6.10";
        case 0x0040:
            return "G.721 ADPCM";
        case 0x0045:
        case 0x0064:
            return "G.726 ADPCM";
        case 0x0050:
            return "MPEG audio inside WAVE";
        case 0x0055:
            return "MP3 inside WAVE";
        case 0x00FF:
        case 0x1610:
        case 0x706D:
            return "AAC inside WAVE";
        case 0x0160:
        case 0x0161:
        case 0x0162:
        case 0x0163:
            return "Windows Media Audio";
        case 0x0200:
            return "Creative ADPCM";
        case 0x2000:
            return "AC-3 inside WAVE";
        case 0x2001:
            return "DTS inside WAVE";
        case 0x674F:
        case 0x6750:
        case 0x6751:
        case 0x676F:
        case 0x6770:
        case 0x6771:
            return "Vorbis inside WAVE";
        case 0xF1AC:
            return "FLAC inside WAVE";
        case kWavExtensible:
            return "the extensible format";
        // Unlisted tags are shown as four hex digits, so 0x0023 gives "encoding 0x0023".
        default: {
            char text[32];
            std::snprintf(text, sizeof text, "encoding 0x%04X", encoding);
            return text;
        }
    }
}
