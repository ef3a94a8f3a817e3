// The gzip-compressed tar of a download: ustar headers (a long path split into prefix
// and name), files of mode 644 or 755, folders 755, owner 0, then gzip over it all.
#include <cstdio>
#include <cstring>

#include "zemexport/Deflate.h"
#include "zemexport/DownloadArchive.h"

namespace {
constexpr size_t kBlock = 512;

void putOctal(char* field, size_t width, unsigned long long value) {
    std::snprintf(field, width, "%0*llo", static_cast<int>(width - 1), value);
}

// Splits `path` into the header's name (at most 100 bytes) and prefix (at most 155),
// at a '/'; false when no split fits.
bool splitPath(const std::string& path, std::string& name, std::string& prefix) {
    if (path.size() <= 100) {
        name = path;
        prefix.clear();
        return true;
    }
    for (size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        if (slash <= 155 && path.size() - slash - 1 <= 100 && slash + 1 < path.size()) {
            prefix = path.substr(0, slash);
            name = path.substr(slash + 1);
            return true;
        }
    }
    return false;
}

bool appendHeader(const DownloadEntry& entry, std::string& tar, std::string& error) {
    const bool folder = !entry.path.empty() && entry.path.back() == '/';
    std::string name, prefix;
    if (entry.path.empty() || !splitPath(entry.path, name, prefix)) {
        error = "the path " + entry.path + " is too long for a tar archive";
        return false;
    }
    char header[kBlock] = {};
    std::memcpy(header, name.data(), name.size());
    putOctal(header + 100, 8, folder || entry.executable ? 0755 : 0644);
    putOctal(header + 108, 8, 0);
    putOctal(header + 116, 8, 0);
    putOctal(header + 124, 12, folder ? 0 : entry.bytes.size());
    putOctal(header + 136, 12, kDownloadTime);
    header[156] = folder ? '5' : '0';
    std::memcpy(header + 257, "ustar", 6);
    std::memcpy(header + 263, "00", 2);
    std::memcpy(header + 345, prefix.data(), prefix.size());
    // The checksum counts its own field as spaces.
    std::memset(header + 148, ' ', 8);
    unsigned sum = 0;
    for (unsigned char c : header) sum += c;
    std::snprintf(header + 148, 8, "%06o", sum);
    tar.append(header, kBlock);
    return true;
}

}  // namespace

bool buildTarGz(const std::vector<DownloadEntry>& entries, std::string& out, std::string& error) {
    std::string tar;
    for (const DownloadEntry& entry : entries) {
        if (!appendHeader(entry, tar, error)) return false;
        tar += entry.bytes;
        tar.append((kBlock - entry.bytes.size() % kBlock) % kBlock, '\0');
    }
    tar.append(2 * kBlock, '\0');  // The end: two empty blocks.
    // Level 6 packs the libraries within a percent of level 9 in a third of the time.
    if (!deflateWhole(tar, DeflateWrapper::Gzip, 6, out)) {
        error = "cannot compress the tar archive";
        return false;
    }
    return true;
}
