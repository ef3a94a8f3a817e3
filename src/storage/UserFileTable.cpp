// User file descriptors over buffered binary streams, and the checked path of a
// user file name.
#include "storage/UserFileTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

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

namespace {
// Opens a user file as a stream without following a link at its name: with O_NOFOLLOW
// a link (dangling or not) fails to open instead of reaching its target.
FILE* openUserStream(const std::string& path, int flags, const char* mode) {
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, mode);
    if (!file) ::close(fd);
    return file;
}

FILE* openForAppending(const std::string& path) {
    return openUserStream(path, O_WRONLY | O_CREAT | O_APPEND, "ab");
}

FILE* openForReading(const std::string& path) {
    return openUserStream(path, O_RDONLY, "rb");
}
}  // namespace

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
            file = openForAppending(*path);
        } else {
            file = openForReading(*path);
            if (!file) {
                // Create the missing file empty. Appending never truncates, so a file
                // that exists but cannot be read keeps its bytes.
                if (FILE* created = openForAppending(*path)) std::fclose(created);
                file = openForReading(*path);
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
    // A write that failed earlier leaves the error flag; the close flushes the rest.
    const bool failedBefore = !d->reading && std::ferror(d->file) != 0;
    const bool closed = std::fclose(d->file) == 0;
    *d = Descriptor{};
    return closed && !failedBefore;
}

int64_t UserFileTable::read(int descriptor, char* buffer, size_t count) {
    Descriptor* d = usable(descriptor);
    if (!d) return kBadDescriptor;
    if (!d->reading) return kWrongDirection;
    return static_cast<int64_t>(std::fread(buffer, 1, count, d->file));
}

int64_t UserFileTable::write(int descriptor, const char* bytes, size_t count) {
    Descriptor* d = usable(descriptor);
    if (!d) return kBadDescriptor;
    if (d->reading) return kWrongDirection;
    if (count == 0) return 0;
    const size_t written = std::fwrite(bytes, 1, count, d->file);
    if (std::fflush(d->file) != 0 || std::ferror(d->file)) return 0;
    return static_cast<int64_t>(written);
}

bool UserFileTable::exists(std::string_view name) {
    const std::optional<std::string> path = userFilePath(name);
    if (!path) return false;
    FILE* file = openForReading(*path);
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
}
