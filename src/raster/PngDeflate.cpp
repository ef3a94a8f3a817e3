// Deflates a picture's filtered rows in chunks of whole rows, one raw deflate stream per
// chunk ended on a byte boundary, on worker threads; the chunks are joined behind one
// zlib header, and their Adler-32 sums combined into the stream's one trailer.
#include "raster/PngDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "common/Colour.h"
#include "raster/PngContainer.h"
#include "raster/Surface.h"

namespace {
// Rows are grouped into chunks of about this many filtered bytes: big enough that a
// chunk's fresh start costs little compression, small enough that a big screen gives
// every thread work. It depends on the width alone, so the bytes never depend on the
// number of threads.
constexpr size_t kChunkBytes = size_t{1} << 19;
constexpr unsigned kMostThreads = 8;

struct Chunk {
    int firstRow = 0;
    int endRow = 0;
    std::string packed;
    uLong adler = 1;
    size_t filteredSize = 0;
};

// The rows of `chunk`, widened and up-filtered, each behind its filter-type byte.
void filterRows(const Surface& surface, const Chunk& chunk, std::vector<uint8_t>& filtered,
                std::vector<uint8_t>& above, std::vector<uint8_t>& current) {
    const size_t rowBytes = static_cast<size_t>(surface.width) * 3;
    filtered.resize((rowBytes + 1) * static_cast<size_t>(chunk.endRow - chunk.firstRow));
    if (chunk.firstRow > 0) {
        widenRow(surface.row(chunk.firstRow - 1), surface.width, above.data());
    } else {
        std::fill(above.begin(), above.end(), 0);
    }
    uint8_t* out = filtered.data();
    for (int y = chunk.firstRow; y < chunk.endRow; ++y) {
        widenRow(surface.row(y), surface.width, current.data());
        *out++ = 2;  // The up filter: each byte less the one above it.
        for (size_t i = 0; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(current[i] - above[i]);
        out += rowBytes;
        above.swap(current);
    }
}

// How a chunk is packed: searched for repeats at zlib's fastest level, or by byte
// frequencies alone (for rows of noise, where a search finds nothing and costs most).
enum class ChunkPacking { Repeats, Frequencies };

ChunkPacking choosePacking(const uint8_t* data, size_t size) {
    // A search pays where bytes repeat. Filtered rows of a flat or drawn screen are mostly
    // zeros and short repeats; rows of noise have neither. Counting, over a sample of
    // the chunk, the bytes equal to the one three before (the same channel of the pixel
    // to the left) tells the two apart at a tiny fraction of a search's cost.
    const size_t sample = std::min(size, size_t{1} << 14);
    if (sample < 64) return ChunkPacking::Repeats;
    size_t repeats = 0;
    for (size_t i = 3; i < sample; ++i) repeats += data[i] == data[i - 3];
    return repeats * 8 < sample ? ChunkPacking::Frequencies : ChunkPacking::Repeats;
}

// One chunk as deflate data and the Adler-32 sum of its bytes: the last chunk finished,
// every other one ended with an empty stored block so that the next starts on a byte
// boundary. zlib sums the bytes as it reads them when it writes its own wrapper, which
// is then left out: the two header bytes, and the last chunk's four-byte sum. `scratch`
// is the thread's output buffer, kept from chunk to chunk.
bool packChunk(const uint8_t* data, size_t size, bool last, std::vector<uint8_t>& scratch,
               Chunk& chunk) {
    const int strategy = choosePacking(data, size) == ChunkPacking::Frequencies
                             ? Z_HUFFMAN_ONLY
                             : Z_DEFAULT_STRATEGY;
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, strategy) != Z_OK) return false;
    // Room for zlib's bound and the flush's empty block: one call finishes the chunk.
    const size_t room = deflateBound(&stream, static_cast<uLong>(size)) + 16;
    if (scratch.size() < room) scratch.resize(room);
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = scratch.data();
    stream.avail_out = static_cast<uInt>(room);
    const int result = deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
    const bool ok = last ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0;
    const size_t written = room - stream.avail_out;
    const size_t trailer = last ? 4 : 0;
    chunk.adler = stream.adler;
    deflateEnd(&stream);
    if (!ok || written < 2 + trailer) return false;
    chunk.packed.assign(reinterpret_cast<const char*>(scratch.data()) + 2, written - 2 - trailer);
    return true;
}

// Packs chunks, taking the next unclaimed one until none is left; false once any fails.
class ChunkWork {
  public:
    ChunkWork(const Surface& surface, std::vector<Chunk>& chunks)
        : surface_(surface), chunks_(chunks) {}

    void run() {
        try {
            const size_t rowBytes = static_cast<size_t>(surface_.width) * 3;
            std::vector<uint8_t> filtered, above(rowBytes), current(rowBytes), scratch;
            for (size_t i = next_++; i < chunks_.size() && !failed_; i = next_++) {
                Chunk& chunk = chunks_[i];
                filterRows(surface_, chunk, filtered, above, current);
                chunk.filteredSize = filtered.size();
                if (!packChunk(filtered.data(), filtered.size(), i + 1 == chunks_.size(), scratch,
                               chunk))
                    failed_ = true;
            }
        } catch (const std::bad_alloc&) {
            failed_ = true;
        }
    }
    bool failed() const { return failed_; }

  private:
    const Surface& surface_;
    std::vector<Chunk>& chunks_;
    std::atomic<size_t> next_{0};
    std::atomic<bool> failed_{false};
};

// Runs the work on the calling thread and up to `helpers` more; a thread that cannot be
// started leaves its share to the others.
void runOnThreads(ChunkWork& work, unsigned helpers) {
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back([&work] { work.run(); });
        } catch (const std::system_error&) {
            break;
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    work.run();
    for (std::thread& thread : threads) thread.join();
}

// The Adler-32 of two pieces of data one after the other, from the pieces' own sums and
// the second one's length. Computed here rather than by zlib's adler32_combine, whose
// length argument changes type with the way a zlib was built (and the browser's does not
// match its header).
uint32_t joinAdler32(uint32_t first, uint32_t second, size_t secondLength) {
    constexpr uint32_t kBase = 65521;
    const uint32_t remainder = static_cast<uint32_t>(secondLength % kBase);
    uint32_t low = first & 0xffff;
    uint32_t high = static_cast<uint32_t>((static_cast<uint64_t>(remainder) * low) % kBase);
    low += (second & 0xffff) + kBase - 1;
    high += ((first >> 16) & 0xffff) + ((second >> 16) & 0xffff) + kBase - remainder;
    if (low >= kBase) low -= kBase;
    if (low >= kBase) low -= kBase;
    if (high >= 2 * kBase) high -= 2 * kBase;
    if (high >= kBase) high -= kBase;
    return low | (high << 16);
}

}  // namespace

void widenRow(const uint16_t* in, int width, uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        const Rgb8 c = unpackColour(in[x]);
        out[3 * x] = c.red;
        out[3 * x + 1] = c.green;
        out[3 * x + 2] = c.blue;
    }
}

bool deflateRows(const Surface& surface, std::string& out, unsigned threads) {
    try {
        const size_t filteredRow = static_cast<size_t>(surface.width) * 3 + 1;
        const int rowsPerChunk =
            static_cast<int>(std::clamp<size_t>(kChunkBytes / filteredRow, 1, 1u << 20));
        std::vector<Chunk> chunks;
        for (int y = 0; y < surface.height; y += rowsPerChunk) {
            Chunk chunk;
            chunk.firstRow = y;
            chunk.endRow =
                static_cast<int>(std::min<int64_t>(int64_t{y} + rowsPerChunk, surface.height));
            chunks.push_back(std::move(chunk));
        }
        if (chunks.empty()) return false;
        if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
        threads = std::min({threads, kMostThreads, static_cast<unsigned>(chunks.size())});

        ChunkWork work(surface, chunks);
        runOnThreads(work, threads - 1);
        if (work.failed()) return false;

        size_t total = 6;
        for (const Chunk& chunk : chunks) total += chunk.packed.size();
        out.reserve(out.size() + total);
        // The zlib header: deflate with a 32 KiB window, marked as the fastest level.
        out.push_back(static_cast<char>(0x78));
        out.push_back(static_cast<char>(0x01));
        uint32_t adler = 1;
        for (Chunk& chunk : chunks) {
            out += chunk.packed;
            adler = joinAdler32(static_cast<uint32_t>(adler), static_cast<uint32_t>(chunk.adler),
                                chunk.filteredSize);
            std::string().swap(chunk.packed);
        }
        appendBigEndian(out, static_cast<uint32_t>(adler));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
