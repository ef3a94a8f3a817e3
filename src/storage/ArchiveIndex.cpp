// Comparing file identities and looking names up in an archive's index.
#include "storage/ArchiveIndex.h"

namespace {
bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}
}  // namespace

FileIdentity FileIdentity::of(const struct stat& st) {
    FileIdentity identity;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.size = st.st_size;
    identity.modified = st.st_mtim;
    identity.changed = st.st_ctim;
    return identity;
}

bool FileIdentity::operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

const ArchiveRecord* ArchiveIndex::lookup(const std::string& name) const {
    const auto found = first.find(name);
    return found == first.end() ? nullptr : &found->second;
}
