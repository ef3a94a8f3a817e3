// The archive is written through a stdio stream on a copy of the temporary file's
// descriptor, so that its header can be filled in at the end.
#include "zempack/StreamedPack.h"

#include <unistd.h>

#include <cstdio>

#include "common/FileReplace.h"
#include "zempack/ArchiveWriter.h"

namespace {
// Writes the entries of `sources` into `file`; false at the first failure, told in
// `pack` (an empty error for a failed write).
bool packInto(std::FILE* file, const std::vector<SourceFile>& sources, const PackOptions& options,
              StreamedPack& pack) {
    ArchiveFileWriter writer(file);
    if (!writer.begin()) return false;
    // Past the size limit the rest is still read, so that an unreadable input is what
    // is told, as when every input was read before any was written.
    std::string tooBig;
    for (const SourceFile& source : sources) {
        ArchiveInput entry;
        if (!readEntryFile(source, options, entry, pack.error, pack.warnings)) return false;
        if (!tooBig.empty()) continue;
        if (!writer.add(entry, tooBig) && writer.writeFailed()) return false;
    }
    pack.inputsPacked = tooBig.empty();
    if (!pack.inputsPacked) {
        pack.error = tooBig;
        return false;
    }
    pack.entryCount = writer.entryCount();
    return writer.finish();
}
}  // namespace

bool packStreamed(const std::string& target, const std::vector<SourceFile>& sources,
                  const PackOptions& options, StreamedPack& pack) {
    const bool written = replaceFileWith(target, [&](int fd) {
        const int copy = dup(fd);
        std::FILE* file = copy >= 0 ? fdopen(copy, "wb") : nullptr;
        if (!file) {
            if (copy >= 0) close(copy);
            return false;
        }
        const bool packed = packInto(file, sources, options, pack);
        return std::fclose(file) == 0 && packed;
    });
    if (!written && pack.error.empty()) pack.error = "cannot write " + target;
    return written;
}
