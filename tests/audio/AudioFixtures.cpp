// Builders and readers for the audio test data.
#include "audio/AudioFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "support/TestGame.h"

namespace audio_fixtures {

// Low byte first, as WAVE, XM and S3M store their numbers. Bits above the low 16 are dropped, so a
// sum or a negative sample cast to 16 bits can be passed as it is: 0x1320 becomes 0x20, 0x13.
void putU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t value) {
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

namespace {
// Copies exactly four bytes and no terminator, so `tag` must have at least four characters but
// need not end in a zero.
void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
// High byte first: MOD sample headers store their words this way round, unlike the other formats
// here.
void putU16be(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}
// A file that cannot be opened reads as empty, which the callers treat as failure.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
// The stream is a temporary, closed at the end of the statement, so the bytes are on file before
// sox is started on them.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}
// The top byte is widened to unsigned before its shift; as an int, a value of 0x80 or more would
// shift into the sign bit.
uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

std::vector<uint8_t> pcmWav(int rate, int channels, int bits, const std::vector<int>& samples) {
    const uint32_t bytesPerSample = static_cast<uint32_t>(bits / 8);
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * bytesPerSample;
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    // The size counts what follows this field: 4 for WAVE, 24 for the fmt chunk and 8 for the data
    // header, then the samples. Three 16-bit samples give 42, in an image of 50 bytes.
    putU32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, 1);
    putU16(out, static_cast<uint32_t>(channels));
    putU32(out, static_cast<uint32_t>(rate));
    // Bytes a second, then bytes a frame: 8000 Hz stereo at 16 bits gives 32000 and 4.
    putU32(out, static_cast<uint32_t>(rate * channels) * bytesPerSample);
    putU16(out, static_cast<uint32_t>(channels) * bytesPerSample);
    putU16(out, static_cast<uint32_t>(bits));
    putTag(out, "data");
    putU32(out, dataBytes);
    for (int s : samples) {
        if (bits == 8)
            out.push_back(static_cast<uint8_t>(s));
        else
            putU16(out, static_cast<uint16_t>(s));
    }
    return out;
}

// Runs sox twice, to encode and to decode its own result, so a test can compare our decoder with
// sox's samples. `adpcm` may already be filled when the answer is false, because the decoded file
// is read last.
bool soxAdpcm(const std::vector<uint8_t>& pcm, std::vector<uint8_t>& adpcm,
              std::vector<int16_t>& decoded) {
    TempDir dir;
    const std::string in = dir.path() + "in.wav";
    const std::string mid = dir.path() + "adpcm.wav";
    const std::string back = dir.path() + "back.wav";
    writeFile(in, pcm);
    const std::string encode = "sox -q '" + in + "' -e ms-adpcm '" + mid + "' 2>/dev/null";
    // Plain 16-bit PCM is asked for because readWavFile accepts nothing else.
    const std::string decode =
        "sox -q '" + mid + "' -e signed-integer -b 16 '" + back + "' 2>/dev/null";
    if (std::system(encode.c_str()) != 0 || std::system(decode.c_str()) != 0) return false;
    adpcm = readFile(mid);
    int rate = 0, channels = 0;
    return !adpcm.empty() && readWavFile(back, rate, channels, decoded);
}

std::vector<uint8_t> soxWritten(const std::string& input, const std::string& ending) {
    TempDir dir;
    const std::string out = dir.path() + "out." + ending;
    // sox takes its effects after the output file.
    const size_t effects = input.find(" synth");
    // The output name is put between the input and its effects: "-n -r 8000 synth 1 sine 440" runs
    // as sox -q -n -r 8000 'out.ogg' synth 1 sine 440. Without " synth" the whole input goes
    // before the output. The input stays unquoted so that the shell splits it into words.
    const std::string command = "sox -q " + input.substr(0, effects) + " '" + out + "'" +
                                (effects == std::string::npos ? "" : input.substr(effects)) +
                                " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    return readFile(out);
}

// The parts have fixed places: 20 bytes of title, 31 sample headers of 30 bytes, 2 bytes and 128
// orders put the tag at 20 + 930 + 2 + 128 = 1080. The pattern follows at 1084 and the sample data
// comes last.
std::vector<uint8_t> squareMod(const char tag[4], int channels, int struck, int level) {
    constexpr int kSampleBytes = 64;
    std::vector<uint8_t> out(20, 0);  // Title.
    for (int i = 0; i < 31; ++i) {
        std::vector<uint8_t> name(22, 0);
        out.insert(out.end(), name.begin(), name.end());
        const bool used = i == 0;
        putU16be(out, used ? kSampleBytes / 2 : 0);  // Length in words.
        out.push_back(0);                            // Finetune.
        out.push_back(used ? 64 : 0);                // Volume.
        putU16be(out, 0);                            // Loop start.
        putU16be(out, used ? kSampleBytes / 2 : 1);  // Loop length.
    }
    out.push_back(1);    // Song length.
    out.push_back(127);  // Restart byte.
    // Every order names pattern 0, so one stored pattern is enough.
    std::vector<uint8_t> orders(128, 0);
    out.insert(out.end(), orders.begin(), orders.end());
    putTag(out, tag);
    std::vector<uint8_t> pattern(static_cast<size_t>(64 * channels * 4), 0);
    const int period = 214;  // C-3.
    // A cell takes 4 bytes; the second bound keeps a large `struck` from spilling into row 1.
    for (int c = 0; c < struck && c < channels; ++c) {
        uint8_t* note = pattern.data() + 4 * c;
        note[0] = static_cast<uint8_t>(period >> 8);
        note[1] = static_cast<uint8_t>(period & 0xFF);
        note[2] = 0x10;  // Sample 1, no effect.
    }
    // One row is `channels` cells long, so this is channel 0 of row 1. Two rows of 6 ticks at 20
    // ms make the 240 ms pass.
    uint8_t* row1 = pattern.data() + channels * 4;
    row1[2] = 0x0D;  // Pattern break.
    out.insert(out.end(), pattern.begin(), pattern.end());
    for (int i = 0; i < kSampleBytes; ++i)
        out.push_back(static_cast<uint8_t>(i < kSampleBytes / 2 ? level : 256 - level));
    return out;
}

namespace {
void putZeros(std::vector<uint8_t>& out, size_t count) {
    out.insert(out.end(), count, 0);
}
void putText(std::vector<uint8_t>& out, const char* text) {
    out.insert(out.end(), text, text + std::strlen(text));
}
// Overwrites two bytes that must already exist; it does not grow the buffer.
void putU16At(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}
constexpr int kSquareSamples = 32;
}  // namespace

// Each size field must match the bytes written after it, so adding or removing a field means
// changing its size too. The sample is stored as differences: 0x60 starts the wave at 96, and
// adding 0x40 halfway gives 160, which is -96 as a signed byte.
std::vector<uint8_t> squareXm(int channels) {
    std::vector<uint8_t> out;
    putText(out, "Extended Module: ");
    putZeros(out, 20);  // Module name.
    out.push_back(0x1A);
    putZeros(out, 20);  // Tracker name.
    putU16(out, 0x0104);
    // 4 for this field, 16 for the eight words below and 256 for the order table.
    putU32(out, 276);  // Header size, counted from here.
    putU16(out, 1);    // Song length.
    putU16(out, 0);    // Restart position.
    putU16(out, static_cast<uint32_t>(channels));
    putU16(out, 1);  // Patterns.
    putU16(out, 1);  // Instruments.
    putU16(out, 1);  // Linear frequencies.
    putU16(out, 6);  // Speed.
    putU16(out, 125);
    putZeros(out, 256);  // Order table: pattern 0.
    // Pattern 0: two rows, the note C-4 of instrument 1 on channel 0 at row 0.
    std::vector<uint8_t> rows = {0x83, 49, 1};
    // Two rows hold 2 * channels cells and the first is already there; 0x80 is a packed cell with
    // nothing in it. Needs at least one channel.
    rows.insert(rows.end(), static_cast<size_t>(2 * channels - 1), 0x80);
    // Pattern header length: this field 4, packing type 1, row count 2, packed size 2.
    putU32(out, 9);
    out.push_back(0);
    putU16(out, 2);
    putU16(out, static_cast<uint32_t>(rows.size()));
    out.insert(out.end(), rows.begin(), rows.end());
    // Instrument 1 with one sample, no envelopes.
    putU32(out, 263);
    putZeros(out, 22);
    out.push_back(0);
    putU16(out, 1);
    putU32(out, 40);  // Sample header size.
    // The note map, two envelopes and their settings; zeros send all notes to the first sample and
    // leave the envelopes off. With these 206 bytes the instrument header reaches its stated 263.
    putZeros(out, 96 + 48 + 48 + 14);
    putU16(out, 0);  // Fade-out.
    putZeros(out, 22);
    putU32(out, kSquareSamples);
    putU32(out, 0);               // Loop start.
    putU32(out, kSquareSamples);  // Loop length.
    out.push_back(64);            // Volume.
    out.push_back(0);             // Finetune.
    out.push_back(1);             // Forward loop, 8-bit.
    out.push_back(128);           // Panning.
    out.push_back(0);             // Relative note.
    out.push_back(0);
    putZeros(out, 22);
    // The square wave as 8-bit deltas.
    for (int i = 0; i < kSquareSamples; ++i)
        out.push_back(i == 0 ? 0x60 : i == kSquareSamples / 2 ? 0x40 : 0);
    return out;
}

// The parts sit at fixed offsets, filled up with zeros by resize. The offsets must be multiples of
// 16, since the file stores them divided by 16 (0x70 as 7), and each part must end before the next
// offset, or resize would cut it off.
std::vector<uint8_t> squareS3m(const std::vector<uint8_t>& channelSettings) {
    constexpr size_t kInstrumentAt = 0x70, kPatternAt = 0xC0, kSampleAt = 0x200;
    std::vector<uint8_t> out(28, 0);  // Song name.
    out.push_back(0x1A);
    out.push_back(16);  // Module type.
    putZeros(out, 2);
    putU16(out, 2);  // Orders: pattern 0, then the end mark.
    putU16(out, 1);  // Instruments.
    putU16(out, 1);  // Patterns.
    putU16(out, 0);  // Flags.
    putU16(out, 0x1320);
    putU16(out, 2);  // Unsigned samples.
    putText(out, "SCRM");
    out.push_back(64);    // Global volume.
    out.push_back(6);     // Speed.
    out.push_back(125);   // Tempo.
    out.push_back(0xB0);  // Stereo, master volume 48.
    out.push_back(0);
    out.push_back(0);  // No panning table.
    putZeros(out, 10);
    for (size_t i = 0; i < 32; ++i)
        out.push_back(i < channelSettings.size() ? channelSettings[i] : 255);
    out.push_back(0);
    out.push_back(255);
    putU16(out, kInstrumentAt / 16);
    putU16(out, kPatternAt / 16);
    out.resize(kInstrumentAt, 0);
    out.push_back(1);  // A sample.
    putZeros(out, 12);
    // High byte of the sample's 24-bit position, whose low 16 bits follow.
    out.push_back(0);
    putU16(out, kSampleAt / 16);
    putU32(out, kSquareSamples);
    putU32(out, 0);
    putU32(out, kSquareSamples);
    out.push_back(64);
    out.push_back(0);
    out.push_back(0);
    out.push_back(1);  // Looped.
    putU32(out, 8363);
    putZeros(out, 12 + 28);
    putText(out, "SCRS");
    out.resize(kPatternAt, 0);
    // 64 rows: C-4 of instrument 1 on channel 0 at row 0, a pattern break at row 1.
    std::vector<uint8_t> rows = {0x20, 0x40, 1, 0, 0x80, 3, 0, 0};
    // The eight bytes above cover rows 0 and 1; each further zero ends an empty row, making 64.
    rows.insert(rows.end(), 62, 0);
    // The stored length includes its own two bytes: 70 + 2 = 72.
    putU16(out, static_cast<uint32_t>(rows.size() + 2));
    out.insert(out.end(), rows.begin(), rows.end());
    out.resize(kSampleAt, 0);
    // Unsigned samples are centred on 128, so 0xE0 and 0x20 are +96 and -96, the same level as in
    // the XM.
    for (int i = 0; i < kSquareSamples; ++i) out.push_back(i < kSquareSamples / 2 ? 0xE0 : 0x20);
    putU16At(out, 0, 'S' | 'Q' << 8);  // A song name, so the file does not start with zeros.
    return out;
}

// `rate` and `channels` are set as soon as the format chunk is read, so they may have changed even
// when the result is false.
bool readWavFile(const std::string& path, int& rate, int& channels, std::vector<int16_t>& samples) {
    const std::vector<uint8_t> bytes = readFile(path);
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return false;
    // Walk the chunks: sox may write more than fmt and data.
    size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = le32(bytes.data() + at + 4);
        const uint8_t* body = bytes.data() + at + 8;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
            if (le16(body) != 1 || le16(body + 14) != 16) return false;
            channels = le16(body + 2);
            rate = static_cast<int>(le32(body + 4));
            haveFormat = true;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            // The format must come before the data, and a data chunk that claims more bytes than
            // the file holds is refused.
            if (!haveFormat || at + 8 + size > bytes.size()) return false;
            samples.resize(size / 2);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<int16_t>(le16(body + 2 * i));
            return true;
        }
        // Chunks start at even offsets: a body of 5 bytes is followed by one pad byte, so the step
        // is 14.
        at += 8 + size + (size & 1);
    }
    return false;
}

std::vector<Stretch> loudStretches(const std::vector<int16_t>& samples, int threshold,
                                   size_t bridge) {
    std::vector<Stretch> out;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) <= threshold) continue;
        // `end` is one past the last loud sample, so the difference is the number of quiet samples
        // between. With loud samples at 3, 4 and 8, a bridge of 4 gives [3, 9), while 3 gives [3,
        // 5) and [8, 9). A bridge of 0 would not even join neighbours.
        if (!out.empty() && i - out.back().end < bridge)
            out.back().end = i + 1;
        else
            out.push_back({i, i + 1});
    }
    return out;
}

}  // namespace audio_fixtures
