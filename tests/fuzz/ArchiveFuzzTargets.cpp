// Fuzz targets of the archive reader: a whole zem.dat from the input, and one compressed
// entry whose stored bytes are the input (so the LZO1X expansion sees any stream), or
// the input packed by our own archive writer and read back.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "storage/ResourceArchive.h"
#include "zempack/ArchiveWriter.h"

namespace {
constexpr uint32_t kRecordSize = 48;

void putU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads every byte the blob offers, so that a size larger than its buffer shows up as
// an out-of-bounds read; checks what a blob must satisfy after expand().
std::string checkExpanded(const ArchiveBlob& blob, bool expanded, unsigned& sum) {
    if (expanded != (blob.data() != nullptr)) return "expand() result disagrees with data()";
    if (!blob.data() && blob.size() != 0) return "no data but a size";
    for (uint32_t i = 0; i < blob.size(); ++i) sum += blob.data()[i];
    return "";
}

// Finds `name`, expands twice, and checks that a second find into the full blob changes
// nothing.
std::string probeEntry(ResourceArchive& archive, const std::string& name, unsigned& sum) {
    ArchiveBlob blob;
    if (!archive.find(name, blob)) return blob.empty() ? "" : "failed find left bytes in the blob";
    const bool first = blob.expand();
    if (std::string problem = checkExpanded(blob, first, sum); !problem.empty()) return problem;
    const uint8_t* data = blob.data();
    const uint32_t size = blob.size();
    if (blob.expand() != first || blob.data() != data || blob.size() != size)
        return "second expand() changed the blob";
    if (archive.find(name, blob)) return "find() into a full blob succeeded";
    if (blob.data() != data || blob.size() != size) return "find() into a full blob changed it";
    return "";
}

// The name in the first record's field, so that the walk often finds something.
std::string firstRecordName(const uint8_t* data, size_t size) {
    if (size < 12 + 32) return "";
    const char* field = reinterpret_cast<const char*>(data + 12);
    return std::string(field, strnlen(field, 32));
}

std::string readArchive(const std::vector<std::string>& names) {
    ResourceArchive archive;
    if (!archive.open("zem.dat")) return archive.isOpen() ? "open() failed but left it open" : "";
    unsigned sum = 0;
    for (const std::string& name : names)
        if (std::string problem = probeEntry(archive, name, sum); !problem.empty())
            return name + ": " + problem;
    archive.close();
    if (archive.isOpen()) return "close() left it open";
    // The extraction sequence the loaders use.
    const auto entry = readEntry("main.zem");
    if (entry) sum += entry->empty() ? 0 : (*entry)[0];
    return "";
}
}  // namespace

std::string fuzzArchive(const uint8_t* data, size_t size) {
    ScratchFolder folder;
    folder.write("zem.dat", data, size);
    const std::string longName(40, 'a');
    return readArchive({"main.zem", firstRecordName(data, size), "", "a", longName});
}

std::string fuzzLzoEntry(const uint8_t* data, size_t size) {
    FuzzBytes bytes(data, size);
    const uint8_t mode = bytes.u8();
    ScratchFolder folder;
    if (mode & 1) {
        // Round trip: our writer compresses, our reader must give back the same bytes.
        const std::string content = bytes.rest();
        std::vector<ArchiveInput> entries{
            {"main.zem", std::vector<uint8_t>(content.begin(), content.end()), true}};
        std::vector<uint8_t> archive;
        std::string error;
        if (!buildArchive(entries, archive, error)) return "writer refused: " + error;
        folder.write("zem.dat", archive.data(), archive.size());
        const auto back = readEntry("main.zem");
        if (!back) return "written entry not found";
        if (std::string(back->begin(), back->end()) != content) return "entry read back differs";
        return "";
    }
    // A one-entry archive holding the rest as a compressed stream that claims to expand
    // to a size from the input (kept below 1 MiB: huge sizes are the archive target's).
    const uint32_t expandedSize = bytes.u32() % (1u << 20);
    const std::string stream = bytes.rest();
    const auto stored = static_cast<uint32_t>(stream.size());
    std::vector<uint8_t> archive{'.', 'l', 'z', 'a'};
    putU32(archive, 1);
    putU32(archive, 12 + kRecordSize + stored);
    std::vector<uint8_t> name(32, 0);
    std::memcpy(name.data(), "main.zem", 8);
    archive.insert(archive.end(), name.begin(), name.end());
    putU32(archive, stored);
    putU32(archive, expandedSize);
    putU32(archive, kRecordSize + stored);
    archive.insert(archive.end(), {1, 0, 0, 0});
    archive.insert(archive.end(), stream.begin(), stream.end());
    folder.write("zem.dat", archive.data(), archive.size());
    if (std::string problem = readArchive({"main.zem"}); !problem.empty()) return problem;
    const auto entry = readEntry("main.zem");
    if (!entry) return "entry not found";
    if (entry->size() > expandedSize) return "expanded beyond the recorded size";
    return "";
}
