// Comparing file identities and looking names up in an archive's index.
#include "storage/ArchiveIndex.h"

// Tells whether a file is still the one an index was built from, and finds names in that index.
// Two identities match only if all five fields do, so an equal size with a new change time still
// differs.
FileIdentity FileIdentity::of(const FileStatus& status) {
    FileIdentity identity;
    identity.device = status.device;
    identity.inode = status.number;
    identity.size = status.size;
    identity.modifiedNs = status.modifiedNs;
    identity.changedNs = status.changedNs;
    return identity;
}

bool FileIdentity::operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs && changedNs == other.changedNs;
}

// Null means only that the name is not indexed; with a nonzero resumeOffset the archive may still
// hold it.
const ArchiveRecord* ArchiveIndex::lookup(const std::string& name) const {
    const auto found = first.find(name);
    return found == first.end() ? nullptr : &found->second;
}
