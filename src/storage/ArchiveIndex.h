// The record chain of an opened archive walked once into a hash from each name to the
// first record of that name, and the identity of the file it was walked in, so that a
// later lookup in the same, unchanged file skips the walk.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "common/FolderFile.h"

// Where a record's stored bytes are, as its 48-byte record says.
struct ArchiveRecord {
    uint64_t offset = 0;  // Of the record; the stored bytes follow it.
    uint32_t packedSize = 0;
    uint32_t size = 0;
    bool compressed = false;
};

// What tells one version of a file from another: a file replaced by another (a new
// inode) or changed in place (a new size or change time) is a different file.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;

    static FileIdentity of(const FileStatus& status);
    bool operator==(const FileIdentity& other) const;
};

struct ArchiveIndex {
    // Names past this many are not indexed, so that a hostile file of millions of tiny
    // records costs bounded memory; names beyond them are found by walking on.
    static constexpr size_t kMaxNames = 1u << 18;

    FileIdentity identity;
    std::unordered_map<std::string, ArchiveRecord> first;
    // The record the walk stopped at before the chain ended (the limit above, or memory
    // running out); 0 when every record of the chain is indexed.
    uint64_t resumeOffset = 0;
    // Why a read ended the walk ("cannot read zem.dat: ..."); empty when none failed.
    std::string walkFailure;

    const ArchiveRecord* lookup(const std::string& name) const;
};
