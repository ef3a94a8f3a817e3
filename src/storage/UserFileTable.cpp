// User file descriptors (buffered streams for reading, plain descriptors for appending),
// opened relative to the user folder's descriptor, and the checked name of a user file.
#include "storage/UserFileTable.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "binding/Report.h"
#include "common/DebugLog.h"
#include "common/FolderFile.h"
#include "common/SystemPaths.h"
#include "common/WindowsNames.h"
#include "storage/DataFolder.h"
#include "storage/ExecutableDir.h"

namespace {
// Characters of a UTF-8 path (continuation bytes are not counted).
size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}
}  // namespace

std::optional<UserFile> userFile(std::string_view name) {
    // A separator or "." / ".." would leave the user folder; a zero byte would cut the
    // name short where the system sees it.
    if (name == "." || name == "..") return std::nullopt;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return std::nullopt;
    UserFile file;
    file.name.assign(name);
    file.name += ".zemff";
    file.path = userDataDirectory() + file.name;
    if (characterCount(file.path) > kMaxUserPathLength) return std::nullopt;
    // Where a name would reach a device or a stream, or cannot be stored, it is stored
    // escaped, so that every name works as it does elsewhere.
    if (kWindowsFileNames) file.name = windowsSafeName(file.name);
    return file;
}

namespace {
// Opens the user file in the user folder; a link or a thing that is not a regular file
// is told and not opened.
FolderFile openUserFile(const UserFile& user, bool create, int flags) {
    const SharedFolder folder = userFolder(create);
    if (!folder) return FolderFile{};
    FolderFile file = openInFolder(folder->get(), user.name, flags);
    if (isRefusal(file.fault)) tellRefused(user.path, file);
    return file;
}

// Opens for appending; a file with other names is read-only to the game.
int openForAppending(const UserFile& user) {
    FolderFile file = openUserFile(user, true, O_WRONLY | O_APPEND | O_CREAT);
    if (file && file.links > 1) {
        tellHardLinked(user.path);
        return -1;
    }
    return file.fd.release();
}

FILE* openForReading(const UserFile& user, bool create) {
    FolderFile file = openUserFile(user, create, O_RDONLY);
    if (!file && file.fault == FileFault::Missing && create) {
        // Create the missing file empty. Opening to append never truncates, so a file
        // made meanwhile keeps its bytes.
        openUserFile(user, true, O_WRONLY | O_CREAT);
        file = openUserFile(user, true, O_RDONLY);
    }
    if (!file) return nullptr;
    FILE* stream = fdopen(file.fd.get(), "rb");
    if (stream) file.fd.release();
    return stream;
}

// Writes everything, retrying short writes and interruptions.
bool writeAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}
}  // namespace

UserFileTable::Slot* UserFileTable::usable(int descriptor) {
    if (descriptor < 0 || descriptor >= kDescriptors) return nullptr;
    Slot& d = descriptors_[static_cast<size_t>(descriptor)];
    return d.open ? &d : nullptr;
}

int UserFileTable::open(const char* nameData, size_t nameLength, const char* mode) {
    const int descriptor = nameData ? openSlot(std::string_view(nameData, nameLength), mode) : -1;
    if (descriptor < 0)
        reportPair(kReportError, "OPENFILE - UNABLE TO OPEN FILE %s",
                   "ERR||OPENFILE - UNABLE TO OPEN FILE %s", nameData ? nameData : "");
    return descriptor;
}

int UserFileTable::openSlot(std::string_view name, const char* mode) {
    const auto slot = std::find_if(descriptors_.begin(), descriptors_.end(),
                                   [](const Slot& d) { return !d.open; });
    if (slot == descriptors_.end()) return -1;
    const int descriptor = static_cast<int>(slot - descriptors_.begin());

    Slot opened;
    opened.reading = !(std::strcmp(mode, "write") == 0 || std::strcmp(mode, "w") == 0);
    if (const std::optional<UserFile> user = userFile(name)) {
        if (opened.reading)
            opened.file = openForReading(*user, true);
        else
            opened.fd = openForAppending(*user);
    }
    if (!opened.file && opened.fd < 0) {
        DebugLog::instance().addLine(0, "UNABLE TO OPEN FILE DESCRIPTOR: %d", descriptor);
        return -1;
    }
    opened.open = true;
    *slot = opened;
    DebugLog::instance().addLine(0, "OPENED FILE DESCRIPTOR: %d", descriptor);
    return descriptor;
}

bool UserFileTable::close(int descriptor) {
    const bool closed = closeSlot(descriptor);
    if (!closed)
        reportPair(kReportError, "CLOSEFILE - UNABLE TO CLOSE FILE %d",
                   "ERR||CLOSEFILE - UNABLE TO CLOSE FILE %d", descriptor);
    return closed;
}

bool UserFileTable::closeSlot(int descriptor) {
    Slot* d = usable(descriptor);
    if (!d) return false;
    bool closed;
    if (d->reading) {
        closed = std::fclose(d->file) == 0;
    } else {
        // A write that failed earlier makes the close answer false too.
        closed = ::close(d->fd) == 0 && !d->failed;
    }
    *d = Slot{};
    return closed;
}

int64_t UserFileTable::read(int descriptor, char* buffer, size_t count) {
    Slot* d = usable(descriptor);
    if (!d) return kBadDescriptor;
    if (!d->reading) return kWrongDirection;
    return static_cast<int64_t>(std::fread(buffer, 1, count, d->file));
}

int64_t UserFileTable::write(int descriptor, const char* bytes, size_t count) {
    Slot* d = usable(descriptor);
    if (!d) return kBadDescriptor;
    if (d->reading) return kWrongDirection;
    if (count == 0) return 0;
    // Every write goes to the end (O_APPEND); a failed one takes back what it left, so
    // that the file never ends in a cut record.
    FileStatus before;
    if (!fileStatus(d->fd, before)) {
        d->failed = true;
        return 0;
    }
    if (!writeAll(d->fd, bytes, count)) {
        d->failed = true;
        // When even the cut fails, the file keeps what the disk took.
        [[maybe_unused]] const int cut = ftruncate(d->fd, static_cast<off_t>(before.size));
        return 0;
    }
    return static_cast<int64_t>(count);
}

bool UserFileTable::exists(std::string_view name) {
    const std::optional<UserFile> user = userFile(name);
    if (!user) return false;
    FILE* file = openForReading(*user, false);
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool UserFileTable::remove(std::string_view name) {
    const std::optional<UserFile> user = userFile(name);
    const SharedFolder folder = user ? userFolder(false) : nullptr;
    if (!folder) return false;
    // Only a regular file of one name goes, never a folder.
    const FolderFile seen = lookInFolder(folder->get(), user->name);
    if (seen.fault != FileFault::None) {
        if (isRefusal(seen.fault)) tellRefused(user->path, seen);
        return false;
    }
    if (seen.links > 1) {
        tellHardLinked(user->path);
        return false;
    }
    return removeInFolder(folder->get(), user->name);
}

void UserFileTable::destroyAll() {
    for (Slot& d : descriptors_) {
        if (d.open && d.reading) std::fclose(d.file);
        if (d.open && !d.reading) ::close(d.fd);
        d = Slot{};
    }
}
