// The parts of opening a game folder's files that every system shares: the owned
// descriptor, whole-file reads, and the texts that tell the player what was refused.
#include "common/FolderFile.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <set>

#include "common/FolderFileParts.h"
#include "common/UserMessage.h"

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
}

int Descriptor::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void Descriptor::reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
}

FolderFile folderFileFailure(FileKind wanted, FileFault fault, int error, FileKind type) {
    FolderFile file;
    file.fault = fault;
    file.error = error;
    file.type = type;
    file.wanted = wanted;
    return file;
}

namespace {
const char* typeName(FileKind type) {
    switch (type) {
        case FileKind::Folder:
            return "a folder";
        case FileKind::Regular:
            return "a regular file";
        case FileKind::Fifo:
            return "a FIFO";
        case FileKind::Device:
            return "a device";
        case FileKind::Socket:
            return "a socket";
        default:
            return "an unknown kind of file";
    }
}
}  // namespace

bool readAll(int fd, std::string& bytes) {
    char chunk[8192];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        bytes.append(chunk, static_cast<size_t>(got));
    }
}

std::string systemReason(int error) {
    std::string text = std::strerror(error);
    // "Too many open files" follows a colon as "too many open files"; "I/O" stays.
    if (text.size() > 1 && !std::isupper(static_cast<unsigned char>(text[1])))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string faultText(const FolderFile& file) {
    switch (file.fault) {
        case FileFault::None:
            return "is usable";
        case FileFault::Missing:
            return "does not exist";
        case FileFault::Link:
            return "is a symbolic link, which the runtime does not follow";
        case FileFault::NotRegular:
            return std::string("is ") + typeName(file.type) + ", not " + typeName(file.wanted);
        case FileFault::System:
            break;
    }
    return "cannot be opened: " + systemReason(file.error);
}

namespace {
// Whether `line` is new: each refusal is told once in a process, however often the
// game comes back to the file.
bool firstTime(const std::string& line) {
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> hold(lock);
    try {
        return told.insert(line).second;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
}  // namespace

void tellRefused(const std::string& path, const FolderFile& file) {
    const std::string line = path + " " + faultText(file) + ": treated as missing";
    if (firstTime(line)) tellUser("%s", line.c_str());
}

void tellHardLinked(const std::string& path) {
    const std::string line =
        path + " has other names (hard links), so the game may read it but not change it";
    if (firstTime(line)) tellUser("%s", line.c_str());
}
