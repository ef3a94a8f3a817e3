// PCM WAVE output: 44-byte header, little-endian samples.
#include "audio/WavFileWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/SystemPaths.h"

namespace {
// Streams PCM data to disk behind a fixed header whose two size fields are patched once the length
// is known. `open` writes the header with sizes for no data, `append` adds samples and counts them
// in `dataBytes_`, and `close` seeks back to write the final sizes. A null `file_` marks the
// closed state, in which `append` and `close` do nothing.
constexpr uint32_t kHeaderBytes = 44;
// Leaves room for the header, so the RIFF size of 36 + `dataBytes_` cannot overflow 32 bits.
constexpr uint32_t kMaxDataBytes = 0xFFFFFFFFu - kHeaderBytes;

void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}
}  // namespace

bool WavFileWriter::open(const std::string& path, const OutputFormat& format) {
    // Finishes a file still open, so its sizes are filled in before the handle is replaced.
    close();
    file_ = openPlayerStream(path, "wb");
    if (!file_) return false;
    bits_ = format.bits;
    dataBytes_ = 0;
    const uint32_t channels = static_cast<uint32_t>(format.layout.channels);
    const uint32_t rate = static_cast<uint32_t>(format.layout.frequency);
    const uint32_t blockAlign = static_cast<uint32_t>(format.frameBytes());
    uint8_t header[kHeaderBytes];
    std::memcpy(header, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 while there is no data.
    put32(header + 4, 36);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    put32(header + 16, 16);
    put16(header + 20, 1);
    put16(header + 22, channels);
    put32(header + 24, rate);
    // Bytes per second: 44100 Hz with 4-byte frames gives 176400.
    put32(header + 28, rate * blockAlign);
    put16(header + 32, blockAlign);
    put16(header + 34, static_cast<uint32_t>(format.bits));
    std::memcpy(header + 36, "data", 4);
    put32(header + 40, 0);
    if (std::fwrite(header, 1, sizeof header, file_) != sizeof header) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

void WavFileWriter::append(const void* data, size_t bytes) {
    if (!file_ || bytes == 0) return;
    // `dataBytes_` stays within the limit, so the subtraction cannot wrap; at the limit it gives 0
    // and the data is dropped.
    bytes = std::min<size_t>(bytes, kMaxDataBytes - dataBytes_);
    // Whole 16-bit samples only: 4097 bytes become 4096. The limit itself is odd, so this must
    // follow the clipping.
    if (bits_ == 16) bytes &= ~size_t{1};
    if (bytes == 0) return;
    // WAVE samples are little-endian, so a big-endian host swaps each pair of bytes.
    if constexpr (std::endian::native == std::endian::big) {
        if (bits_ == 16) {
            const uint8_t* src = static_cast<const uint8_t*>(data);
            uint8_t pair[2];
            for (size_t i = 0; i < bytes; i += 2) {
                pair[0] = src[i + 1];
                pair[1] = src[i];
                std::fwrite(pair, 1, 2, file_);
            }
            dataBytes_ += static_cast<uint32_t>(bytes);
            return;
        }
    }
    // Adds what `fwrite` reports as written, so a short write is not overcounted.
    dataBytes_ += static_cast<uint32_t>(std::fwrite(data, 1, bytes, file_));
}

void WavFileWriter::close() {
    if (!file_) return;
    uint8_t size[4];
    // After 1000 data bytes, offset 4 receives 1036 and offset 40 receives 1000.
    put32(size, 36 + dataBytes_);
    if (std::fseek(file_, 4, SEEK_SET) == 0) std::fwrite(size, 1, 4, file_);
    put32(size, dataBytes_);
    if (std::fseek(file_, 40, SEEK_SET) == 0) std::fwrite(size, 1, 4, file_);
    std::fclose(file_);
    file_ = nullptr;
}
