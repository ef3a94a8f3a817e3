// User file descriptors over buffered binary streams, and the checked path of a
// user file name.
#include "storage/UserFileTable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "common/DebugLog.h"
#include "common/ExecutableDir.h"

namespace {
// Characters of a UTF-8 path (continuation bytes are not counted).
size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}
}  // namespace

std::optional<std::string> userFilePath(std::string_view name) {
    // A separator or "." / ".." would leave the user folder; a zero byte would cut the
    // name short where the system sees it.
    if (name == "." || name == "..") return std::nullopt;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return std::nullopt;
    std::string path = userDataDirectory();
    path.append(name);
    path += ".zemff";
    if (characterCount(path) > kMaxUserPathLength) return std::nullopt;
    return path;
}

void makeUserDataDirectory() {
    std::string folder = userDataDirectory();
    folder.pop_back();  // Without the trailing '/'.
    mkdir(folder.c_str(), 0777);
}

UserFileTable::Descriptor* UserFileTable::usable(int descriptor) {
    if (descriptor < 0 || descriptor >= kDescriptors) return nullptr;
    Descriptor& d = descriptors_[static_cast<size_t>(descriptor)];
    return d.open ? &d : nullptr;
}

int UserFileTable::open(std::string_view name, const char* mode) {
    const auto slot = std::find_if(descriptors_.begin(), descriptors_.end(),
                                   [](const Descriptor& d) { return !d.open; });
    if (slot == descriptors_.end()) return -1;
    const int descriptor = static_cast<int>(slot - descriptors_.begin());

    FILE* file = nullptr;
    const bool appending = std::strcmp(mode, "write") == 0 || std::strcmp(mode, "w") == 0;
    if (const std::optional<std::string> path = userFilePath(name)) {
        makeUserDataDirectory();
        if (appending) {
            file = std::fopen(path->c_str(), "ab");
        } else {
            file = std::fopen(path->c_str(), "rb");
            if (!file) {
                // Create the missing file empty. Appending never truncates, so a file
                // that exists but cannot be read keeps its bytes.
                if (FILE* created = std::fopen(path->c_str(), "ab")) std::fclose(created);
                file = std::fopen(path->c_str(), "rb");
            }
        }
    }
    if (!file) {
        DebugLog::instance().addLine(0, "UNABLE TO OPEN FILE DESCRIPTOR: %d", descriptor);
        return -1;
    }
    *slot = Descriptor{true, file, !appending};
    DebugLog::instance().addLine(0, "OPENED FILE DESCRIPTOR: %d", descriptor);
    return descriptor;
}

bool UserFileTable::close(int descriptor) {
    Descriptor* d = usable(descriptor);
    if (!d) return false;
    std::fclose(d->file);
    *d = Descriptor{};
    return true;
}

int64_t UserFileTable::read(int descriptor, size_t count) {
    Descriptor* d = usable(descriptor);
    if (!d) return kBadDescriptor;
    if (!d->reading) return kWrongDirection;

    // Read in pieces so that a huge count costs memory only for the bytes that exist.
    constexpr size_t kPiece = 64 * 1024;
    if (readBuffer_.capacity() > kPiece) std::vector<char>().swap(readBuffer_);
    readBuffer_.clear();
    size_t total = 0;
    try {
        while (total < count) {
            const size_t want = std::min(kPiece, count - total);
            readBuffer_.resize(total + want);
            const size_t got = std::fread(readBuffer_.data() + total, 1, want, d->file);
            total += got;
            if (got < want) break;
        }
    } catch (const std::bad_alloc&) {
        // What was read so far is consumed; the short result tells the script.
    }
    readBuffer_.resize(total);
    return static_cast<int64_t>(total);
}

int64_t UserFileTable::write(int descriptor, const char* bytes, size_t count) {
    Descriptor* d = usable(descriptor);
    if (!d) return kBadDescriptor;
    if (d->reading) return kWrongDirection;
    if (count == 0) return 0;
    return static_cast<int64_t>(std::fwrite(bytes, 1, count, d->file));
}

bool UserFileTable::exists(std::string_view name) {
    const std::optional<std::string> path = userFilePath(name);
    if (!path) return false;
    FILE* file = std::fopen(path->c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool UserFileTable::remove(std::string_view name) {
    const std::optional<std::string> path = userFilePath(name);
    // unlink, unlike remove, never takes away a directory of that name.
    return path && unlink(path->c_str()) == 0;
}

void UserFileTable::destroyAll() {
    for (Descriptor& d : descriptors_) {
        if (d.open) std::fclose(d.file);
        d = Descriptor{};
    }
    std::vector<char>().swap(readBuffer_);
}
