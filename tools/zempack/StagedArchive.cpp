// The staging file is unnamed, in the target's folder when the system allows it (so it
// shares the target's disk), else in the temporary folder; it goes away when closed.
#include "zempack/StagedArchive.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "zempack/ArchiveWriter.h"

namespace {
constexpr size_t kCopyChunk = size_t{1} << 20;

std::FILE* openStaging(const std::string& target) {
    const std::filesystem::path parent = std::filesystem::path(target).parent_path();
    const std::filesystem::path folder = parent.empty() ? std::filesystem::path(".") : parent;
    const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        if (std::FILE* file = fdopen(fd, "w+b")) return file;
        close(fd);
    }
    return std::tmpfile();
}
}  // namespace

StagedArchive::~StagedArchive() {
    if (staging_) std::fclose(staging_);
}

bool StagedArchive::pack(const std::string& target, const std::vector<SourceFile>& sources,
                         const PackOptions& options, std::string& error,
                         std::vector<std::string>& warnings) {
    staging_ = openStaging(target);
    if (!staging_) {
        error = "cannot create " + target;
        return false;
    }
    ArchiveFileWriter writer(staging_);
    if (!writer.begin()) {
        error = "cannot write " + target;
        return false;
    }
    // Past the size limit the rest is still read, so that an unreadable input is what
    // is told, as when every input was read before any was written.
    std::string tooBig;
    for (const SourceFile& source : sources) {
        ArchiveInput entry;
        if (!readEntryFile(source, options, entry, error, warnings)) return false;
        if (!tooBig.empty()) continue;
        if (!writer.add(entry, tooBig) && writer.writeFailed()) {
            error = "cannot write " + target;
            return false;
        }
    }
    if (!tooBig.empty()) {
        error = tooBig;
        return false;
    }
    if (!writer.finish()) {
        error = "cannot write " + target;
        return false;
    }
    count_ = writer.entryCount();
    return true;
}

bool StagedArchive::writeTo(const std::string& target, std::string& error) {
    std::FILE* file = std::fopen(target.c_str(), "wb");
    if (!file) {
        error = "cannot create " + target;
        return false;
    }
    std::vector<char> chunk(kCopyChunk);
    bool copied = std::fseek(staging_, 0, SEEK_SET) == 0;
    while (copied) {
        const size_t got = std::fread(chunk.data(), 1, chunk.size(), staging_);
        if (got > 0 && std::fwrite(chunk.data(), 1, got, file) != got) copied = false;
        if (got < chunk.size()) {
            copied = copied && !std::ferror(staging_);
            break;
        }
    }
    const bool closed = std::fclose(file) == 0;
    if (!copied || !closed) {
        error = "cannot write " + target;
        return false;
    }
    return true;
}
