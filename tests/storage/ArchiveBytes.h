// Hand-built archive bytes for the storage tests: headers, entry records and whole
// archives, well-formed or damaged (GameFolder, from tests/support, holds them on disk).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/GameFolder.h"

namespace archive_bytes {

inline void putU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline std::vector<uint8_t> header(uint32_t entryCount, uint32_t endOffset,
                                   const char* magic = ".lza") {
    std::vector<uint8_t> out(magic, magic + 4);
    putU32(out, entryCount);
    putU32(out, endOffset);
    return out;
}

// One 48-byte record; `name` is copied into the 32-byte field (longer names are cut,
// so a 32-byte name fills the field without a NUL).
inline std::vector<uint8_t> record(const std::string& name, uint32_t packedSize, uint32_t size,
                                   uint32_t recordLength, uint8_t compressed) {
    std::vector<uint8_t> out(32, 0);
    for (size_t i = 0; i < name.size() && i < 32; ++i) out[i] = static_cast<uint8_t>(name[i]);
    putU32(out, packedSize);
    putU32(out, size);
    putU32(out, recordLength);
    out.push_back(compressed);
    out.insert(out.end(), 3, 0);
    return out;
}

// A plain entry followed directly by the next one.
inline std::vector<uint8_t> plainEntry(const std::string& name, const std::string& content) {
    const auto size = static_cast<uint32_t>(content.size());
    std::vector<uint8_t> out = record(name, size, size, 48 + size, 0);
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

inline std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// An archive of the given entries with a correct header.
inline std::vector<uint8_t> archiveOf(std::initializer_list<std::vector<uint8_t>> entries) {
    std::vector<uint8_t> body = concat(entries);
    return concat(
        {header(static_cast<uint32_t>(entries.size()), static_cast<uint32_t>(12 + body.size())),
         body});
}

// An entry that is found but does not expand: plain bytes marked as compressed.
inline std::vector<uint8_t> unexpandableEntry(const std::string& name) {
    return concat({record(name, 6, 6, 48 + 6, 1), {'a', 'b', 'c', 'd', 'e', 'f'}});
}

inline std::string text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace archive_bytes
